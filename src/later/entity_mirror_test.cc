// Tests of entities of extrusion -Z written in world coordinates, checked
// against their object points taken to the world by the arbitrary axis rule.
#include "later/entity_mirror.h"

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

// Checks the mirrored entities by geometry: a point worked out in object coordinates and taken to
// the world by to_world must coincide with the same point worked out from the converted groups.
// converted() runs convert_mirrored and reads back the single entity, and point_of and block_point
// rebuild positions from it. Where the exact output matters, the tests compare the whole text
// instead. kClose is an absolute tolerance for each coordinate.
constexpr double kClose = 1e-12;

// Gives the expected side of the comparisons without using the mirroring code. For the normal (0,
// 0, -1) the arbitrary axis rule yields the axes -X, +Y and -Z, so (1, 7, 2) becomes (-1, 7, -2).
Point3 to_world(const Point3& ocs_point) {
  Ocs ocs;
  EXPECT_TRUE(make_ocs({0, 0, -1}, ocs));
  return ocs_to_wcs(ocs, ocs_point);
}

// Unit vector in the XY plane, counterclockwise from +X. A centre plus the radius times this
// vector is the point of an arc at that angle.
Point3 direction(double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {std::cos(radians), std::sin(radians), 0};
}

// Compares each axis on its own, so a failure shows which coordinate has the wrong sign; `what`
// names the case in the message.
void expect_near(const Point3& expected, const Point3& actual, const std::string& what) {
  EXPECT_NEAR(expected.x, actual.x, kClose) << what;
  EXPECT_NEAR(expected.y, actual.y, kClose) << what;
  EXPECT_NEAR(expected.z, actual.z, kClose) << what;
}

// The one entity written, as its groups.
std::vector<std::pair<int, std::string>> converted(const EntityRecord& entity) {
  TextLaterOutput out;
  // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that returns
  // void.
  EXPECT_TRUE(convert_mirrored(entity, out));
  auto entities = read_entities(out.drawing);
  EXPECT_EQ(1u, entities.size());
  // An empty entity lets the caller carry on after a failed conversion instead of indexing an
  // empty vector.
  return entities.empty() ? std::vector<std::pair<int, std::string>>{} : entities[0];
}

// Y and Z follow X at +10 and +20, so x_code 13 reads groups 13, 23 and 33. A coordinate that is
// not there reads as 0.
Point3 point_of(const std::vector<std::pair<int, std::string>>& entity, int x_code) {
  return {group_real(entity, x_code, 0), group_real(entity, x_code + 10, 0),
          group_real(entity, x_code + 20, 0)};
}

TEST(EntityMirrorTest, CircleExactText) {
  // Compares whole text, so the order of the groups counts too. X, Z and the thickness change
  // sign, Y and the radius stay as they are, and the three extrusion groups disappear.
  TextLaterOutput out;
  ASSERT_TRUE(convert_mirrored(make_record({{0, "CIRCLE"},
                                            {8, "0"},
                                            {39, "2"},
                                            {10, "3.25"},
                                            {20, "4"},
                                            {30, "1.5"},
                                            {40, "2"},
                                            {210, "0"},
                                            {220, "0"},
                                            {230, "-1"}}),
                               out));
  EXPECT_EQ(
      group_text({{0, "CIRCLE"}, {8, "0"}, {39, "-2"}, {10, "-3.25"}, {20, "4"}, {30, "-1.5"}, {40, "2"}}),
      out.drawing);
}

TEST(EntityMirrorTest, ArcEndsWhereEzdxfPutsThem) {
  // ezdxf's start_point and end_point of this arc, in world coordinates.
  const Point3 start = {-4.598076211353316, 0.4999999999999998, -0.75};
  // The centre goes to (-2, -1, -0.75) and the new start angle is 180 - 200 = -20 degrees. From
  // there x = -2 + 3 cos(-20) = 0.819 and y = -1 + 3 sin(-20) = -2.026, which is this end point.
  const Point3 end = {0.8190778623577253, -2.026060429977006, -0.75};
  auto arc = converted(make_record({{0, "ARC"},
                                    {10, "2"},
                                    {20, "-1"},
                                    {30, "0.75"},
                                    {40, "3"},
                                    {50, "30"},
                                    {51, "200"},
                                    {210, "0"},
                                    {220, "0"},
                                    {230, "-1"}}));
  const Point3 centre = point_of(arc, 10);
  // The expected points are crossed over on purpose: mirroring reverses the direction of travel,
  // so the new group 50 leads to the old end. The NAN fallback makes the comparison fail if the
  // angle is missing, where 0 could pass for a real angle.
  expect_near(end, centre + 3 * direction(group_real(arc, 50, NAN)), "start");
  expect_near(start, centre + 3 * direction(group_real(arc, 51, NAN)), "end");
}

TEST(EntityMirrorTest, ArcKeepsItsEndsAndItsMiddle) {
  struct Case {
    double start, end;
  };
  // Includes an arc that passes through 0 degrees (300 to 30), one that is nearly a full circle
  // (180 to 179) and one with a negative start angle.
  const Case cases[] = {{0, 90}, {30, 200}, {300, 30}, {180, 179}, {-45, 45}};
  const Point3 centre = {2, -1, 0.75};
  const double radius = 3;
  for (const Case& c : cases) {
    const std::string start = std::to_string(c.start), end = std::to_string(c.end);
    // Only group 230 is given, so the conversion has to take the absent 210 and 220 as 0 to
    // recognise -Z.
    auto arc = converted(make_record(
        {{0, "ARC"}, {10, "2"}, {20, "-1"}, {30, "0.75"}, {40, "3"}, {50, start}, {51, end}, {230, "-1.0"}}));
    const std::string what = start + " to " + end;
    const Point3 out_centre = point_of(arc, 10);
    const double out_start = group_real(arc, 50, NAN), out_end = group_real(arc, 51, NAN);
    // Adding 720 keeps the dividend positive, because fmod takes the sign of its first argument.
    // For 300 to 30 this gives -270 + 720 = 450, hence a sweep of 90; for 180 to 179 it gives 719,
    // hence 359.
    double sweep = std::fmod(c.end - c.start + 720, 360);
    double out_sweep = std::fmod(out_end - out_start + 720, 360);
    EXPECT_NEAR(sweep, out_sweep, 1e-9) << what;
    // Seen from above the arc runs the other way: the world arc starts
    // where the object arc ends.
    expect_near(to_world(centre + radius * direction(c.end)), out_centre + radius * direction(out_start),
                what);
    expect_near(to_world(centre + radius * direction(c.start)), out_centre + radius * direction(out_end),
                what);
    // Two end points are shared by an arc and its complement, so the middle shows that the right
    // one is drawn. For 0 to 90 the object middle at 45 degrees lies at 135 in the world, and the
    // new arc from 90 to 180 has its middle there too.
    expect_near(to_world(centre + radius * direction(c.start + sweep / 2)),
                out_centre + radius * direction(out_start + out_sweep / 2), what);
    // The fallback 0 comes back only if group 230 is absent or zero; a leftover -1 would mirror
    // the entity a second time.
    EXPECT_EQ(0, group_real(arc, 230, 0)) << "extrusion left out";
  }
}

// The world point of the block point (u, v, w) under an INSERT.
Point3 block_point(const std::vector<std::pair<int, std::string>>& insert, const Point3& p) {
  const double rotation = group_real(insert, 50, 0) * std::numbers::pi / 180;
  // Absent scales count as 1, so a conversion that failed to write the -1 for an omitted X scale
  // would put the point on the wrong side.
  const double x = group_real(insert, 41, 1) * p.x, y = group_real(insert, 42, 1) * p.y;
  const Point3 at = point_of(insert, 10);
  return {at.x + x * std::cos(rotation) - y * std::sin(rotation),
          at.y + x * std::sin(rotation) + y * std::cos(rotation), at.z + group_real(insert, 43, 1) * p.z};
}

TEST(EntityMirrorTest, InsertPlacesEveryBlockPointWhereTheDrawingDoes) {
  // The first insert omits its scales, so -1 must be added for 41 and 43. The second has all three
  // scales and a rotation. The third starts with a negative X scale, which turns positive, and its
  // tiny 210 must still count as -Z.
  const test::GroupList inserts[] = {
      {{0, "INSERT"}, {2, "B"}, {10, "5"}, {20, "6"}, {30, "1"}, {230, "-1"}},
      {{0, "INSERT"},
       {2, "B"},
       {10, "5"},
       {20, "6"},
       {30, "1"},
       {41, "2"},
       {42, "3"},
       {43, "4"},
       {50, "30"},
       {230, "-1"}},
      {{0, "INSERT"},
       {2, "B"},
       {10, "-2"},
       {20, "0"},
       {41, "-0.5"},
       {42, "1"},
       {50, "200"},
       {210, "1e-12"},
       {230, "-1"}},
  };
  // The origin tests the insertion point alone, the two unit points test the X and Y directions,
  // and the last one has a height, which brings in the Z scale.
  const Point3 block_points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 3, 0.5}};
  for (const auto& groups : inserts) {
    const EntityRecord input = make_record(groups);
    // Reads the record as it was before conversion, with the same fallbacks that block_point uses
    // on the result.
    auto read = [&](int code, double fallback) { return input.real(code, fallback); };
    auto insert = converted(input);
    for (const Point3& p : block_points) {
      // In the drawing: the block point scaled, turned about object Z,
      // moved to the insertion point, all in object coordinates.
      const double r = read(50, 0) * std::numbers::pi / 180;
      const double x = read(41, 1) * p.x, y = read(42, 1) * p.y;
      const Point3 object = {read(10, 0) + x * std::cos(r) - y * std::sin(r),
                             read(20, 0) + x * std::sin(r) + y * std::cos(r),
                             read(30, 0) + read(43, 1) * p.z};
      // For the first insert and (2, 3, 0.5), the object point (7, 9, 1.5) goes to (-7, 9, -1.5).
      // The converted insert stands at (-5, 6, -1) with scales -1, 1, -1 and reaches the same
      // point.
      expect_near(to_world(object), block_point(insert, p), "block point");
    }
  }
}

TEST(EntityMirrorTest, InsertColumnsRunTheWayTheDrawingRunsThem) {
  auto insert = converted(make_record({{0, "INSERT"},
                                       {2, "B"},
                                       {10, "1"},
                                       {20, "2"},
                                       {50, "90"},
                                       {70, "3"},
                                       {71, "2"},
                                       {44, "5"},
                                       {45, "7"},
                                       {230, "-1"}}));
  const double r = group_real(insert, 50, 0) * std::numbers::pi / 180;
  // The rotation of 90 becomes -90 and the column spacing 5 becomes -5. The two changes together
  // lead from (-1, 2) to (-1, 7), as in the drawing; changing only the rotation would lead to (-1,
  // -3).
  const double column = group_real(insert, 44, 0), row = group_real(insert, 45, 0);
  const Point3 at = point_of(insert, 10);
  // The second column of the drawing's array lies 5 along object X turned
  // by 90 degrees, at (1, 7) in object terms; its second row 7 along
  // object Y turned by 90 degrees, at (-6, 2).
  expect_near(to_world({1, 7, 0}), at + column * Point3{std::cos(r), std::sin(r), 0}, "column");
  // The row spacing keeps its sign: at -90 degrees the row direction is +X, so 7 leads from (-1,
  // 2) to (6, 2), the world place of (-6, 2).
  expect_near(to_world({-6, 2, 0}), at + row * Point3{-std::sin(r), std::cos(r), 0}, "row");
}

TEST(EntityMirrorTest, SolidCornersAndShape) {
  // Only the first corner has a Z group. The others test that an absent Z stays at 0 and that X
  // changes sign at codes 11 and 13 as well as at 10.
  auto solid = converted(make_record({{0, "SOLID"},
                                      {10, "0"},
                                      {20, "0"},
                                      {30, "2"},
                                      {11, "4"},
                                      {21, "0"},
                                      {12, "0"},
                                      {22, "3"},
                                      {13, "4"},
                                      {23, "3"},
                                      {39, "1"},
                                      {230, "-1"}}));
  expect_near(to_world({0, 0, 2}), point_of(solid, 10), "corner 1");
  expect_near(to_world({4, 0, 0}), point_of(solid, 11), "corner 2");
  expect_near(to_world({4, 3, 0}), point_of(solid, 13), "corner 4");
  EXPECT_EQ(-1, group_real(solid, 39, 0));
  // A shape turns like an insert: its width factor changes sign.
  auto shape = converted(
      make_record({{0, "SHAPE"}, {2, "S"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "10"}, {230, "-1"}}));
  // The input has no group 41, so this -1 is the default scale of 1 negated and written out.
  EXPECT_EQ(-1, group_real(shape, 41, 0));
  // The opposite of 10 degrees is -10, which is written in its normal form as 350.
  EXPECT_EQ(350, group_real(shape, 50, 0));
}

TEST(EntityMirrorTest, PointAndLineKeepTheirWorldPoints) {
  TextLaterOutput out;
  // The X and Z values are all nonzero, so a sign change in either end point would show. Only the
  // thickness, which runs along the extrusion, is negated.
  ASSERT_TRUE(convert_mirrored(make_record({{0, "LINE"},
                                            {8, "L"},
                                            {39, "3"},
                                            {10, "1"},
                                            {20, "2"},
                                            {30, "3"},
                                            {11, "4"},
                                            {21, "5"},
                                            {31, "6"},
                                            {210, "0"},
                                            {220, "0"},
                                            {230, "-1"}}),
                               out));
  EXPECT_EQ(group_text({{0, "LINE"},
                        {8, "L"},
                        {39, "-3"},
                        {10, "1"},
                        {20, "2"},
                        {30, "3"},
                        {11, "4"},
                        {21, "5"},
                        {31, "6"}}),
            out.drawing);
}

TEST(EntityMirrorTest, OtherExtrusionsAndTypesAreNotItsCase) {
  // The circles have no extrusion, +Z, a direction tilted beyond the tolerance and a zero vector.
  // TEXT and ELLIPSE have no rule here, and a VERTEX is refused by its name because its extrusion
  // belongs to the POLYLINE.
  const test::GroupList others[] = {
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {210, "0.1"}, {220, "0"}, {230, "-1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "0"}},
      {{0, "TEXT"}, {10, "1"}, {230, "-1"}},
      {{0, "ELLIPSE"}, {10, "1"}, {230, "-1"}},
      {{0, "VERTEX"}, {10, "1"}, {42, "1"}},
  };
  for (const auto& groups : others) {
    TextLaterOutput out;
    EXPECT_FALSE(convert_mirrored(make_record(groups), out));
    // Refusal must leave the output untouched, so that the caller can still write the entity
    // another way.
    EXPECT_EQ("", out.drawing);
  }
}

TEST(EntityMirrorTest, VertexOfAMirroredPolylineTurnsItsBulge) {
  TextLaterOutput out;
  // Calls write_mirrored directly, since the record has no extrusion of its own. The tangent 30
  // becomes 180 - 30 = 150, and the unreadable group 40 must come through as its original text.
  ASSERT_TRUE(write_mirrored(make_record({{0, "VERTEX"},
                                          {8, "0"},
                                          {10, "2"},
                                          {20, "3"},
                                          {30, "0.5"},
                                          {42, "0.25"},
                                          {50, "30"},
                                          {40, "bad"}}),
                             out));
  EXPECT_EQ(group_text({{0, "VERTEX"},
                        {8, "0"},
                        {10, "-2"},
                        {20, "3"},
                        {30, "-0.5"},
                        {42, "-0.25"},
                        {50, "150"},
                        {40, "bad"}}),
            out.drawing);
}

}  // namespace
}  // namespace travo
