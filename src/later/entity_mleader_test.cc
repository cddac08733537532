// Tests of MULTILEADER as LINEs, arrowheads and TEXT.
#include "later/entity_mleader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_point;
using test::group_value;
using test::ReadEntity;
using test::RecordBuilder;

// Checks convert_mleader by building a MULTILEADER in memory, converting it and reading the
// written DXF text back as entities. A MleaderCase holds the few values that tests vary, its
// defaults being a drawable text multileader; mleader() turns it into a record, and convert() runs
// that record and returns the entities drawn beside the text moved to the non-compatible file. The
// expected points follow from the fixed coordinates in mleader(), so changing one there means
// changing the tests too.
struct MleaderCase {
  long content_type = 2;  // 2 text, 1 block
  long line_type = 1;
  // When false the record stops before "301 }", so its context data has no end.
  bool ends = true;
  double text_height = 2.5;
};

// The order of the groups matters, since a code changes meaning with its nesting: 10 is first a
// point of the context, then the leader's connection point (5, 5), then the vertices (0, 0) and
// (2, 3) of the leader line.
EntityRecord mleader(const MleaderCase& c) {
  RecordBuilder b("MULTILEADER");
  b.text(5, "2B1").text(100, "AcDbEntity").text(8, "NOTES").text(62, "3").text(100, "AcDbMLeader");
  b.integer(270, 2).text(300, "CONTEXT_DATA{").real(40, 1).point(10, {5, 5, 0}).real(41, c.text_height);
  b.real(140, 1.5).real(145, 0.5).integer(174, 1).integer(175, 1).integer(176, 0).integer(177, 0);
  b.integer(290, c.content_type == 2 ? 1 : 0);
  if (c.content_type == 2) {
    b.text(304, "Bolt\\PM8").point(11, {0, 0, 1}).text(340, "11").point(12, {6, 6, 0}).point(13, {1, 0, 0});
    b.real(42, 0).real(43, 0).real(44, 0).real(45, 1).integer(170, 1).integer(90, -1056964608);
    b.integer(171, 1).integer(172, 1).integer(91, -939524096).real(141, 1.5).integer(92, 0).integer(291, 0);
    b.integer(292, 0).integer(173, 0).integer(293, 0).real(142, 0).real(143, 0).integer(295, 0);
  }
  b.integer(296, c.content_type == 1 ? 1 : 0);
  if (c.content_type == 1) b.text(341, "1F").point(14, {0, 0, 1}).point(15, {6, 6, 0});
  b.point(110, {0, 0, 0}).point(111, {1, 0, 0}).point(112, {0, 1, 0}).integer(297, 0);
  b.text(302, "LEADER{").integer(290, 1).integer(291, 1).point(10, {5, 5, 0}).point(11, {1, 0, 0});
  b.real(40, 1).integer(90, 0).text(304, "LEADER_LINE{").point(10, {0, 0, 0}).point(10, {2, 3, 0});
  b.integer(91, 0).text(305, "}").integer(271, 0).text(303, "}");
  if (!c.ends) return b.record();
  b.integer(272, 9).integer(273, 9).text(301, "}").text(340, "12").integer(90, 0);
  // This 170 is the leader line type only because it follows the context; the 170 among the text's
  // groups above is another value.
  b.integer(170, c.line_type).integer(91, -1056964608).text(341, "14").integer(171, -2).integer(290, 1);
  b.integer(291, 1).real(41, 1).real(42, 1.5).integer(172, c.content_type);
  return b.record();
}

struct Converted {
  std::vector<ReadEntity> drawing;
  std::string diverted;
};

Converted convert(const EntityRecord& record) {
  LaterConversionSettings settings;
  MleaderWork work;
  TextLaterOutput out;
  // True is expected for a multileader moved whole as well, so a test tells the two outcomes apart
  // by the drawing and the diverted text.
  EXPECT_TRUE(convert_mleader(record, record, settings, work, out));
  return {test::read_entities(out.drawing), out.diverted};
}

void expect_line(const ReadEntity& line, const Point3& from, const Point3& to) {
  EXPECT_EQ(line.front().second, "LINE");
  EXPECT_EQ(distance(entity_point(line, 10), from), 0);
  EXPECT_EQ(distance(entity_point(line, 11), to), 0);
  EXPECT_EQ(group_value(line, 8), "NOTES");
}

TEST(MleaderTest, LeaderLinesArrowheadDoglegAndText) {
  const Converted c = convert(mleader({}));
  // Two LINEs of the leader line, its SOLID arrowhead, the dogleg, and one TEXT for each side of
  // the \P.
  ASSERT_EQ(c.drawing.size(), 6u);
  expect_line(c.drawing[0], {0, 0, 0}, {2, 3, 0});
  expect_line(c.drawing[1], {2, 3, 0}, {5, 5, 0});
  ASSERT_EQ(c.drawing[2].front().second, "SOLID");
  EXPECT_EQ(distance(entity_point(c.drawing[2], 10), {0, 0, 0}), 0);
  // The tip is corner 10, so the middle of corners 11 and 12 is the centre of the base, one
  // arrowhead size (140 = 1.5) away.
  const Point3 base = 0.5 * (entity_point(c.drawing[2], 11) + entity_point(c.drawing[2], 12));
  EXPECT_NEAR(distance(base, {0, 0, 0}), 1.5, 1e-12);
  expect_line(c.drawing[3], {5, 5, 0}, {6, 5, 0});  // the dogleg
  ASSERT_EQ(c.drawing[4].front().second, "TEXT");
  EXPECT_EQ(group_value(c.drawing[4], 1), "Bolt");
  EXPECT_EQ(group_value(c.drawing[5], 1), "M8");
  EXPECT_EQ(group_value(c.drawing[4], 40), "2.5");
  EXPECT_EQ(group_value(c.drawing[4], 8), "NOTES");
  EXPECT_EQ(group_value(c.drawing[4], 62), "3");
  // Top left at (6, 6): the first baseline one height below it.
  EXPECT_DOUBLE_EQ(test::group_real(c.drawing[4], 10, 0), 6);
  EXPECT_DOUBLE_EQ(test::group_real(c.drawing[4], 20, 0), 3.5);
  EXPECT_LT(test::group_real(c.drawing[5], 20, 0), 3.5);
}

TEST(MleaderTest, InvisibleLeaderLinesLeaveTheText) {
  MleaderCase invisible;
  invisible.line_type = 0;
  const Converted c = convert(mleader(invisible));
  // Only the two text lines remain: type 0 drops the arrowhead and the dogleg along with the
  // leader line.
  ASSERT_EQ(c.drawing.size(), 2u);
  EXPECT_EQ(c.drawing[0].front().second, "TEXT");
}

TEST(MleaderTest, SplinedLeaderLinesRunThroughTheirVertices) {
  MleaderCase splined;
  splined.line_type = 2;
  const Converted c = convert(mleader(splined));
  std::vector<Point3> ends;
  for (const ReadEntity& e : c.drawing) {
    if (e.front().second == "LINE") ends.push_back(entity_point(e, 11));
  }
  // Straight leader lines would give three ends, (2, 3), (5, 5) and the dogleg's (6, 5); more than
  // three shows that the curve was cut into chords.
  ASSERT_GT(ends.size(), 3u);
  bool through_vertex = false;
  for (const Point3& p : ends) through_vertex = through_vertex || distance(p, {2, 3, 0}) < 1e-9;
  EXPECT_TRUE(through_vertex);
}

TEST(MleaderTest, WhatCannotBeDrawnIsMovedWhole) {
  MleaderCase block, cut, flat_text;
  block.content_type = 1;
  cut.ends = false;
  flat_text.text_height = 0;
  for (const MleaderCase& c : {block, cut, flat_text}) {
    const Converted converted = convert(mleader(c));
    EXPECT_TRUE(converted.drawing.empty());
    // The context's opening group shows that the MULTILEADER itself was moved, not just the MTEXT
    // made from its text.
    EXPECT_NE(converted.diverted.find("CONTEXT_DATA{"), std::string::npos);
  }
}

TEST(MleaderTest, OtherEntitiesAreNotTaken) {
  LaterConversionSettings settings;
  MleaderWork work;
  TextLaterOutput out;
  const EntityRecord leader = RecordBuilder("LEADER").record();
  EXPECT_FALSE(convert_mleader(leader, leader, settings, work, out));
  // Joining the two outputs checks in one step that neither received anything.
  EXPECT_EQ(out.drawing + out.diverted, "");
}

}  // namespace
}  // namespace travo
