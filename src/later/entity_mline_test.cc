// Tests of MLINE as the LINEs of its elements.
#include "later/entity_mline.h"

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

// One vertex of a multiline: its location, segment direction, miter
// direction and, for each element, its parameters (offset first).
struct Vertex {
  Point3 location;
  Point3 direction;
  Point3 miter;
  std::vector<std::vector<double>> elements;
};

EntityRecord mline(const std::vector<Vertex>& vertices, long flags, long elements) {
  RecordBuilder b("MLINE");
  b.text(5, "77").text(100, "AcDbEntity").text(8, "WALLS").text(62, "6").text(100, "AcDbMline");
  b.text(2, "STANDARD").text(340, "18").real(40, 1).integer(70, 0).integer(71, flags);
  b.integer(72, static_cast<long>(vertices.size())).integer(73, elements);
  if (!vertices.empty()) b.point(10, vertices[0].location);
  b.point(210, {0, 0, 1});
  for (const Vertex& v : vertices) {
    b.point(11, v.location).point(12, v.direction).point(13, v.miter);
    for (const std::vector<double>& params : v.elements) {
      b.integer(74, static_cast<long>(params.size()));
      for (double p : params) b.real(41, p);
      b.integer(75, 0);
    }
  }
  return b.record();
}

std::vector<ReadEntity> converted(const EntityRecord& record) {
  MlineWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_mline(record, work, out));
  return test::read_entities(out.drawing);
}

// A wall of two elements, 0.5 either side of its reference line, turning
// a right angle at (10, 0): the miter there is the diagonal, and the
// offset along it the half width times the square root of 2.
const double kDiagonal = std::sqrt(0.5);
const double kCornerOffset = 0.5 * std::sqrt(2.0);
const std::vector<Vertex> kWall{
    {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {{0.5, 0}, {-0.5, 0}}},
    {{10, 0, 0}, {0, 1, 0}, {-kDiagonal, kDiagonal, 0}, {{kCornerOffset, 0}, {-kCornerOffset, 0}}},
    {{10, 8, 0}, {0, 1, 0}, {-1, 0, 0}, {{0.5, 0}, {-0.5, 0}}},
};

void expect_line(const ReadEntity& line, const Point3& from, const Point3& to) {
  EXPECT_EQ(line.front().second, "LINE");
  EXPECT_LT(distance(entity_point(line, 10), from), 1e-12);
  EXPECT_LT(distance(entity_point(line, 11), to), 1e-12);
  EXPECT_EQ(test::group_value(line, 8), "WALLS");
  EXPECT_EQ(test::group_value(line, 62), "6");
}

TEST(MlineTest, TwoElementsBecomeTwoChainsOfLines) {
  const std::vector<ReadEntity> lines = converted(mline(kWall, 1, 2));
  ASSERT_EQ(lines.size(), 4u);
  expect_line(lines[0], {0, 0.5, 0}, {9.5, 0.5, 0});
  expect_line(lines[1], {9.5, 0.5, 0}, {9.5, 8, 0});
  expect_line(lines[2], {0, -0.5, 0}, {10.5, -0.5, 0});
  expect_line(lines[3], {10.5, -0.5, 0}, {10.5, 8, 0});
}

TEST(MlineTest, ClosedMultilineReturnsToItsFirstVertex) {
  const std::vector<ReadEntity> lines = converted(mline(kWall, 1 | kMlineClosed, 2));
  ASSERT_EQ(lines.size(), 6u);
  expect_line(lines[2], {9.5, 8, 0}, {0, 0.5, 0});
  expect_line(lines[5], {10.5, 8, 0}, {0, -0.5, 0});
}

TEST(MlineTest, MultilinesThatDoNotReadWholeAreLeftToTheWalk) {
  std::vector<Vertex> missing_element = kWall;
  missing_element[1].elements.pop_back();
  const EntityRecord records[] = {mline(kWall, 1, 3), mline(missing_element, 1, 2), mline({kWall[0]}, 1, 2),
                                  mline(kWall, 1, 0), RecordBuilder("LINE").record()};
  for (const EntityRecord& record : records) {
    MlineWork work;
    TextLaterOutput out;
    EXPECT_FALSE(convert_mline(record, work, out));
    EXPECT_EQ(out.drawing, "");
  }
}

}  // namespace
}  // namespace travo
