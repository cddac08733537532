// Tests of LEADER as LINEs and a filled arrowhead.
#include "later/entity_leader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_point;
using test::ReadEntity;
using test::RecordBuilder;

// Checks convert_leader on records built in memory, by reading the written drawing text back into
// entities and measuring them. leader() gives a straight leader with its arrowhead on, no hookline
// and text width 0, and several tests add or erase groups to reach their case. converted_text()
// expects success with nothing diverted, converted() parses its result, and arrow_of() reduces an
// arrowhead entity to its tip, length and width.
RecordBuilder leader(const std::vector<Point3>& vertices) {
  RecordBuilder b("LEADER");
  b.text(5, "8C").text(100, "AcDbEntity").text(8, "NOTES").text(62, "1").text(100, "AcDbLeader");
  b.text(3, "Standard").integer(71, 1).integer(72, 0).integer(73, 3).integer(74, 1).integer(75, 0);
  b.real(40, 0.18).real(41, 0).integer(76, static_cast<long>(vertices.size()));
  for (const Point3& v : vertices) b.point(10, v);
  return b;
}

std::string converted_text(const EntityRecord& record, const LaterConversionSettings& settings = {}) {
  LeaderWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_leader(record, settings, work, out));
  EXPECT_EQ(out.diverted, "");
  return out.drawing;
}

std::vector<ReadEntity> converted(const EntityRecord& record, const LaterConversionSettings& settings = {}) {
  return test::read_entities(converted_text(record, settings));
}

// The arrowhead's tip, its length along the leader and its width across.
struct Arrow {
  Point3 tip;
  double length;
  double width;
};

// The arrowhead is a triangle in a four-cornered entity, so its third and fourth corners must
// coincide. Its length runs from the tip to the middle of the base between corners 11 and 12. This
// holds for a SOLID and a 3DFACE alike.
Arrow arrow_of(const ReadEntity& solid) {
  const Point3 tip = entity_point(solid, 10), left = entity_point(solid, 11), right = entity_point(solid, 12);
  EXPECT_EQ(distance(right, entity_point(solid, 13)), 0);
  return {tip, distance(tip, 0.5 * (left + right)), distance(left, right)};
}

// The first segment is 5 long with unit direction (0.6, 0.8), so an arrowhead of 0.18 has the
// middle of its base at (0.108, 0.144).
const std::vector<Point3> kBent{{0, 0, 0}, {3, 4, 0}, {8, 4, 0}};

TEST(LeaderTest, LinesAlongTheVerticesAndAnArrowheadOnTheFirst) {
  const std::vector<ReadEntity> entities = converted(leader(kBent).record());
  // Three vertices give two lines, and the arrowhead follows them.
  ASSERT_EQ(entities.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(entities[i].front().second, "LINE");
    EXPECT_EQ(distance(entity_point(entities[i], 10), kBent[i]), 0);
    EXPECT_EQ(distance(entity_point(entities[i], 11), kBent[i + 1]), 0);
    EXPECT_EQ(test::group_value(entities[i], 8), "NOTES");
    EXPECT_EQ(test::group_value(entities[i], 62), "1");
  }
  ASSERT_EQ(entities[2].front().second, "SOLID");
  EXPECT_EQ(test::group_value(entities[2], 62), "1");
  const Arrow arrow = arrow_of(entities[2]);
  EXPECT_EQ(distance(arrow.tip, kBent[0]), 0);
  EXPECT_NEAR(arrow.length, 0.18, 1e-12);  // AutoCAD's default DIMASZ
  // The arrowhead is a third as wide as it is long: 0.18 / 3 = 0.06.
  EXPECT_NEAR(arrow.width, 0.06, 1e-12);
  // The base lies back along the first segment.
  const Point3 base = 0.5 * (entity_point(entities[2], 11) + entity_point(entities[2], 12));
  EXPECT_NEAR(base.x, 0.18 * 0.6, 1e-12);
  EXPECT_NEAR(base.y, 0.18 * 0.8, 1e-12);
}

TEST(LeaderTest, ArrowSizeFromTheOverridesElseTheHeader) {
  LaterConversionSettings header;
  header.dimensions.arrow_size = 2.5;
  header.dimensions.scale = 4;
  // Size times scale from the settings: 2.5 * 4 = 10.
  EXPECT_NEAR(arrow_of(converted(leader(kBent).record(), header).back()).length, 10, 1e-12);

  RecordBuilder overridden = leader(kBent);
  overridden.text(1001, "ACAD").text(1000, "DSTYLE").text(1002, "{");
  // Each 1070 names a variable and the group after it holds the value: 41 is the arrow size and 40
  // the scale. The length is then 0.5 * 3 = 1.5. Taking just one of the two from the header would
  // give 0.5 * 4 = 2 or 2.5 * 3 = 7.5 and fail.
  overridden.integer(1070, 41).real(1040, 0.5).integer(1070, 40).real(1040, 3).text(1002, "}");
  EXPECT_NEAR(arrow_of(converted(overridden.record(), header).back()).length, 1.5, 1e-12);
}

TEST(LeaderTest, NoArrowheadWhenTheFlagIsOff) {
  RecordBuilder b = leader(kBent);
  b.integer(71, 0);
  EntityRecord record = b.record();
  // The record now holds 71 twice, 1 from leader() and 0 from this test. Erasing the group that
  // find() returns leaves the 0 as the only flag.
  record.erase(static_cast<std::size_t>(record.find(71) - record.begin()));
  for (const ReadEntity& entity : converted(record)) EXPECT_EQ(entity.front().second, "LINE");
}

TEST(LeaderTest, SplinedPathRunsThroughEveryVertex) {
  RecordBuilder b("LEADER");
  // Group 71 is left out on purpose of the count below: an absent flag reads as 1, so the last
  // entity is still an arrowhead.
  b.text(8, "0").integer(72, 1);
  const std::vector<Point3> vertices{{0, 0, 0}, {2, 3, 0}, {5, 3.5, 0}, {9, 2, 0}};
  for (const Point3& v : vertices) b.point(10, v);
  const std::string text = converted_text(b.record());
  const std::vector<std::string> names = test::entity_names(text);
  EXPECT_EQ(names.back(), "SOLID");
  for (std::size_t i = 0; i + 1 < names.size(); ++i) EXPECT_EQ(names[i], "LINE");
  const std::vector<Point3> chain = test::read_line_chain(text);
  // Straight lines between the four vertices would make a chain of only four points, so more than
  // eight shows that the curve was divided.
  ASSERT_GT(chain.size(), 8u);
  for (const Point3& v : vertices) {
    double nearest = INFINITY;
    // A vertex counts as reached when some point of the chain falls on it, not merely when a chord
    // passes close by.
    for (const Point3& p : chain) nearest = std::min(nearest, distance(p, v));
    EXPECT_LT(nearest, 1e-9);
  }
  // It leaves the first vertex along the first segment, its first chord
  // turned from it by half the chord's own turn.
  const Point3 first = chain[1] - chain[0];
  // The cross product over both lengths is the sine of the angle between chord and segment; 0.05
  // allows a little under 3 degrees.
  EXPECT_NEAR(cross(first, vertices[1] - vertices[0]).z / length(first) / length(vertices[1] - vertices[0]),
              0, 0.05);
}

TEST(LeaderTest, TextAboveTheLineGetsTheLineUnderIt) {
  RecordBuilder b("LEADER");
  // These groups meet the conditions for an underline together with the override 77 = 1 below:
  // text annotation, hookline and a width above 0. With 74 = 1 the direction 211 is used as it
  // stands.
  b.text(8, "0").integer(73, 0).integer(74, 1).integer(75, 1).real(41, 3);
  b.point(10, {0, 0, 0}).point(10, {2, 2, 0}).point(211, {1, 0, 0});
  b.text(1001, "ACAD").text(1000, "DSTYLE").text(1002, "{").integer(1070, 77).integer(1070, 1);
  b.text(1002, "}");
  const std::vector<ReadEntity> entities = converted(b.record());
  ASSERT_EQ(entities.size(), 3u);
  EXPECT_EQ(entities[1].front().second, "LINE");
  EXPECT_EQ(distance(entity_point(entities[1], 10), {2, 2, 0}), 0);
  // No override sets the gap or the scale, so the defaults give 0.09 * 1, and the line ends at X =
  // 2 + 0.09 + 3 = 5.09.
  EXPECT_NEAR(distance(entity_point(entities[1], 11), {2 + 0.09 + 3, 2, 0}), 0, 1e-12);
}

TEST(LeaderTest, LeaderOutOfTheXyPlaneHasA3dfaceArrowhead) {
  // The only segment is 5 long and lies in the plane X = 0, whose normal is the extrusion set
  // next.
  RecordBuilder b = leader({{0, 0, 0}, {0, 3, 4}});
  b.point(210, {1, 0, 0});
  const std::vector<ReadEntity> entities = converted(b.record());
  ASSERT_EQ(entities.size(), 2u);
  ASSERT_EQ(entities[1].front().second, "3DFACE");
  const Arrow arrow = arrow_of(entities[1]);
  EXPECT_NEAR(arrow.length, 0.18, 1e-12);
  EXPECT_NEAR(arrow.width, 0.06, 1e-12);
  // Across the leader within its plane, the plane X = 0.
  EXPECT_NEAR(entity_point(entities[1], 11).x, 0, 1e-12);
}

TEST(LeaderTest, LeadersWithoutTwoVerticesAreLeftToTheWalk) {
  // One vertex, no vertex, a vertex that is not finite, and another entity type. The MTEXT has two
  // finite points, so only its name can turn it away.
  const EntityRecord records[] = {leader({{1, 1, 0}}).record(), leader({}).record(),
                                  leader({{0, 0, 0}, {NAN, 1, 0}}).record(),
                                  RecordBuilder("MTEXT").point(10, {0, 0, 0}).point(10, {1, 1, 0}).record()};
  for (const EntityRecord& record : records) {
    LaterConversionSettings settings;
    LeaderWork work;
    // Each record gets its own output, so the empty drawing is proved for that record alone.
    TextLaterOutput out;
    EXPECT_FALSE(convert_leader(record, settings, work, out));
    EXPECT_EQ(out.drawing, "");
  }
}

}  // namespace
}  // namespace travo
