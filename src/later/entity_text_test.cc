// Tests of TEXT, ATTDEF and ATTRIB with a vertical alignment or an
// extrusion along -Z.
#include "later/entity_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "geometry/curve_math.h"
#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_real;
using test::group_text;
using test::make_record;
using test::read_entities;

using Groups = std::vector<std::pair<int, std::string>>;

Groups converted(const EntityRecord& entity) {
  TextLaterOutput out;
  EXPECT_TRUE(convert_text(entity, out));
  auto entities = read_entities(out.drawing);
  EXPECT_EQ(1u, entities.size());
  return entities.empty() ? Groups{} : entities[0];
}

Point3 direction(double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians), 0};
}

// Where a point (u, v) of the text's own frame (u along the baseline, v up
// the letters, from the point the text is placed by) lands in the world,
// for a text drawn at `at` with `rotation` and generation flags `flags`,
// extrusion +Z.
Point3 drawn_at(const Point3& at, double rotation, long flags, double u, double v) {
  const double x = (flags & 2) != 0 ? -u : u;
  const double y = (flags & 4) != 0 ? -v : v;
  const Point3 along = direction(rotation), up = direction(rotation + 90);
  return at + x * along + y * up;
}

// The same point of a text that the drawing holds in the object
// coordinates of extrusion -Z, taken to the world by the arbitrary axis rule.
Point3 drawn_at_minus_z(const Point3& at, double rotation, double u, double v) {
  Ocs ocs;
  EXPECT_TRUE(make_ocs({0, 0, -1}, ocs));
  return ocs_to_wcs(ocs, at + u * direction(rotation) + v * direction(rotation + 90));
}

void expect_near(const Point3& expected, const Point3& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-12) << what;
}

TEST(EntityTextTest, MirroredTextDrawsEveryLetterWhereTheDrawingDoes) {
  struct Case {
    const char* justification;
    const char* rotation;
    const char* flags;
  };
  const Case cases[] = {
      {"0", "0", "0"}, {"0", "30", "0"}, {"1", "200", "0"}, {"2", "90", "2"}, {"4", "-45", "4"}};
  const double frame[][2] = {{0, 0}, {3, 0}, {0, 1}, {2.5, -0.5}};
  for (const Case& c : cases) {
    const EntityRecord input = make_record({{0, "TEXT"},
                                            {10, "4"},
                                            {20, "5"},
                                            {30, "1.5"},
                                            {11, "6"},
                                            {21, "7"},
                                            {31, "1.5"},
                                            {40, "1"},
                                            {1, "AB"},
                                            {50, c.rotation},
                                            {71, c.flags},
                                            {72, c.justification},
                                            {230, "-1"}});
    const Groups text = converted(input);
    const std::string what = std::string("72 ") + c.justification + ", rotation " + c.rotation;
    // A text justified left is placed by its first point, any other by its second.
    const int code = input.integer(72, 0) == 0 ? 10 : 11;
    const Point3 in_at = {input.real(code, 0), input.real(code + 10, 0), input.real(code + 20, 0)};
    const Point3 out_at = {group_real(text, code, NAN), group_real(text, code + 10, NAN),
                           group_real(text, code + 20, NAN)};
    for (const auto& [u, v] : frame) {
      // Backward text in the drawing is mirrored in its own frame first.
      const double input_u = (input.integer(71, 0) & 2) != 0 ? -u : u;
      const double input_v = (input.integer(71, 0) & 4) != 0 ? -v : v;
      expect_near(
          drawn_at_minus_z(in_at, input.real(50, 0), input_u, input_v),
          drawn_at(out_at, group_real(text, 50, NAN), static_cast<long>(group_real(text, 71, 0)), u, v),
          what);
    }
    EXPECT_EQ(0, group_real(text, 230, 0)) << what;
  }
}

TEST(EntityTextTest, MirroredAlignedTextRunsBetweenTheMirroredPoints) {
  // Aligned text takes its direction from its two points; upside-down
  // letters along that direction are the drawing's letters.
  const Groups text = converted(make_record({{0, "TEXT"},
                                             {10, "1"},
                                             {20, "1"},
                                             {11, "5"},
                                             {21, "4"},
                                             {40, "1"},
                                             {1, "AB"},
                                             {72, "3"},
                                             {230, "-1"}}));
  const Point3 p1 = {group_real(text, 10, NAN), group_real(text, 20, NAN), 0};
  const Point3 p2 = {group_real(text, 11, NAN), group_real(text, 21, NAN), 0};
  const double rotation = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180 / std::numbers::pi;
  const double drawing_rotation = std::atan2(3, 4) * 180 / std::numbers::pi;
  for (const auto& [u, v] : {std::pair{0.0, 1.0}, std::pair{2.0, 0.5}}) {
    expect_near(drawn_at_minus_z({1, 1, 0}, drawing_rotation, u, v),
                drawn_at(p1, rotation, static_cast<long>(group_real(text, 71, 0)), u, v), "aligned");
  }
}

TEST(EntityTextTest, VerticalAlignmentFoldsIntoThePointsAndGoes) {
  struct Case {
    test::GroupList input;
    test::GroupList expected;
  };
  const Case cases[] = {
      // Centred at the top of height 2: the baseline lies 2 below the point.
      {{{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "T"}, {72, "1"}, {11, "5"}, {21, "5"}, {73, "3"}},
       {{0, "TEXT"}, {10, "0"}, {20, "-2"}, {40, "2"}, {1, "T"}, {72, "1"}, {11, "5"}, {21, "3"}}},
      // Left at the middle, turned 90 degrees: half the height along -X;
      // the text then starts at its moved second point.
      {{{0, "TEXT"}, {10, "0"}, {20, "0"}, {40, "2"}, {50, "90"}, {1, "T"}, {11, "4"}, {21, "4"}, {73, "2"}},
       {{0, "TEXT"}, {10, "5"}, {20, "4"}, {40, "2"}, {50, "90"}, {1, "T"}, {11, "5"}, {21, "4"}}},
      // Baseline: only the group goes.
      {{{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "T"}, {73, "0"}},
       {{0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "2"}, {1, "T"}}},
      // An attribute's 73 is its field length and stays; 74 is the
      // alignment: bottom puts the baseline a third of the height up.
      {{{0, "ATTRIB"},
        {10, "0"},
        {20, "0"},
        {40, "3"},
        {1, "V"},
        {2, "TAG"},
        {73, "8"},
        {72, "2"},
        {11, "9"},
        {21, "0"},
        {74, "1"}},
       {{0, "ATTRIB"},
        {10, "0"},
        {20, "1"},
        {40, "3"},
        {1, "V"},
        {2, "TAG"},
        {73, "8"},
        {72, "2"},
        {11, "9"},
        {21, "1"}}},
  };
  for (const Case& c : cases) {
    TextLaterOutput out;
    EXPECT_TRUE(convert_text(make_record(c.input), out));
    EXPECT_EQ(group_text(c.expected), out.drawing);
  }
}

TEST(EntityTextTest, MirroredTextFoldsInItsOwnPlane) {
  TextLaterOutput out;
  ASSERT_TRUE(convert_text(make_record({{0, "ATTDEF"},
                                        {10, "0"},
                                        {20, "0"},
                                        {30, "2"},
                                        {40, "2"},
                                        {1, "D"},
                                        {2, "TAG"},
                                        {3, "?"},
                                        {72, "1"},
                                        {11, "5"},
                                        {21, "5"},
                                        {31, "2"},
                                        {74, "3"},
                                        {39, "1"},
                                        {210, "0"},
                                        {220, "0"},
                                        {230, "-1"}}),
                           out));
  EXPECT_EQ(group_text({{0, "ATTDEF"},
                        {10, "0"},
                        {20, "-2"},
                        {30, "-2"},
                        {40, "2"},
                        {1, "D"},
                        {2, "TAG"},
                        {3, "?"},
                        {72, "1"},
                        {11, "-5"},
                        {21, "3"},
                        {31, "-2"},
                        {39, "-1"},
                        {50, "180"},
                        {71, "4"}}),
            out.drawing);
}

TEST(EntityTextTest, OtherTextsAreNotItsCase) {
  const test::GroupList others[] = {
      {{0, "TEXT"}, {10, "1"}, {20, "1"}, {1, "plain"}},
      {{0, "TEXT"}, {10, "1"}, {20, "1"}, {1, "plain"}, {210, "0"}, {220, "0"}, {230, "1"}},
      {{0, "TEXT"}, {10, "1"}, {20, "1"}, {73, "2"}, {210, "0"}, {220, "0.6"}, {230, "0.8"}},
      {{0, "ATTRIB"}, {10, "1"}, {20, "1"}, {73, "12"}},
      {{0, "SHAPE"}, {10, "1"}, {20, "1"}, {73, "2"}},
  };
  for (const auto& groups : others) {
    TextLaterOutput out;
    EXPECT_FALSE(convert_text(make_record(groups), out));
    EXPECT_EQ("", out.drawing);
  }
}

}  // namespace
}  // namespace travo
