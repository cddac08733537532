// Tests of bulged paths in a tilted plane: centre lines as 3DLINEs and the
// bands of wide segments as 3DFACEs.
#include "later/ocs_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_real;
using test::group_text;
using test::read_entities;

// Extrusion along world X: by the arbitrary axis rule object X is world Y,
// object Y world Z and object Z (the elevation) world X.
const Point3 kAlongX = {1, 0, 0};

// The arbitrary axis rule, worked out here on its own: object X is
// (0, 0, 1) x N, or (0, 1, 0) x N when N lies within 1/64 of world Z;
// object Y is N x object X; object Z is N.
Point3 arbitrary_axis(const Point3& extrusion, const Point3& object_point) {
  const Point3 n = (1 / length(extrusion)) * extrusion;
  auto cross = [](const Point3& a, const Point3& b) {
    return Point3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const bool near_z = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
  Point3 ax = cross(near_z ? Point3{0, 1, 0} : Point3{0, 0, 1}, n);
  ax = (1 / length(ax)) * ax;
  const Point3 ay = cross(n, ax);
  return object_point.x * ax + object_point.y * ay + object_point.z * n;
}

std::vector<Point3> face_corners(const std::vector<std::pair<int, std::string>>& face) {
  std::vector<Point3> corners;
  for (int i = 0; i < 4; ++i)
    corners.push_back(
        {group_real(face, 10 + i, NAN), group_real(face, 20 + i, NAN), group_real(face, 30 + i, NAN)});
  return corners;
}

struct WideCase {
  const char* name;
  std::vector<ChainVertex> vertices;
  bool closed;
  // Each face's corners in object coordinates, before the elevation.
  std::vector<std::vector<Point2>> faces;
  std::size_t lines;
};

TEST(OcsChainTest, WideStraightSegmentsAreFacesOfTheirBands) {
  const Point3 tilted = {0.48, -0.6, 0.64};
  const double elevation = 2.5;
  const WideCase cases[] = {
      {"widths narrowing along the segment",
       {{0, 0, 0, 2, 1}, {4, 0, 0, 0, 0}},
       false,
       {{{0, 1}, {4, 0.5}, {4, -0.5}, {0, -1}}},
       0},
      {"closing segment wide too",
       {{0, 0, 0, 2, 2}, {0, 3, 0, 2, 2}, {4, 3, 0, 1, 3}},
       true,
       {{{-1, 0}, {-1, 3}, {1, 3}, {1, 0}},
        {{0, 4}, {4, 4}, {4, 2}, {0, 2}},
        {{4.3, 2.6}, {0.9, -1.2}, {-0.9, 1.2}, {3.7, 3.4}}},
       0},
      {"a wide segment among narrow ones",
       {{0, 0, 0, 0, 0}, {2, 0, 0, 4, 0}, {2, 2, 0, 0, 0}},
       false,
       {{{0, 0}, {2, 2}, {2, 2}, {4, 0}}},
       1},
  };
  for (const WideCase& c : cases) {
    SCOPED_TRACE(c.name);
    OcsChain chain;
    const EntityStyle style = {"W", "", "3"};
    TextLaterOutput out;
    ASSERT_TRUE(chain.begin(tilted, elevation, 0));
    for (const ChainVertex& v : c.vertices) chain.add(v, style, out);
    chain.finish(c.closed, style, out);
    std::size_t faces = 0, lines = 0;
    for (const auto& entity : read_entities(out.drawing)) {
      EXPECT_EQ("W", entity[1].second);
      EXPECT_EQ(3, group_real(entity, 62, 0));
      if (entity.front().second == "3DLINE") ++lines;
      if (entity.front().second != "3DFACE" || faces == c.faces.size()) continue;
      const std::vector<Point2>& expected = c.faces[faces++];
      const std::vector<Point3> corners = face_corners(entity);
      for (int i = 0; i < 4; ++i) {
        const Point3 world = arbitrary_axis(tilted, {expected[i].x, expected[i].y, elevation});
        EXPECT_NEAR(world.x, corners[i].x, 1e-9) << "face " << faces << " corner " << i + 1;
        EXPECT_NEAR(world.y, corners[i].y, 1e-9) << "face " << faces << " corner " << i + 1;
        EXPECT_NEAR(world.z, corners[i].z, 1e-9) << "face " << faces << " corner " << i + 1;
      }
    }
    EXPECT_EQ(c.faces.size(), faces);
    EXPECT_EQ(c.lines, lines);
  }
}

TEST(OcsChainTest, WideArcIsAStripOfFacesBetweenItsEdges) {
  OcsChain chain;
  EntityStyle style;
  TextLaterOutput out;
  const double tolerance = 1e-3;
  ASSERT_TRUE(chain.begin(kAlongX, 3, tolerance));
  // A half circle about (2, 0) of radius 2, one unit wide: its edges lie at
  // radius 2.5 and 1.5, in the world plane x = 3 about (3, 2, 0).
  chain.add({0, 0, 1, 1, 1}, style, out);
  chain.add({4, 0, 0, 0, 0}, style, out);
  chain.finish(false, style, out);
  const Point3 centre = {3, 2, 0};
  const auto entities = read_entities(out.drawing);
  ASSERT_GT(entities.size(), 4u);
  std::vector<Point3> before;
  for (const auto& face : entities) {
    EXPECT_EQ("3DFACE", face.front().second);
    const std::vector<Point3> corners = face_corners(face);
    for (const Point3& p : corners) EXPECT_EQ(3, p.x);
    // Corners 1 and 2 on the outer edge, 3 and 4 on the inner one, and the
    // edges' chords within the tolerance of their circles.
    EXPECT_NEAR(2.5, distance(corners[0], centre), 1e-12);
    EXPECT_NEAR(2.5, distance(corners[1], centre), 1e-12);
    EXPECT_NEAR(1.5, distance(corners[2], centre), 1e-12);
    EXPECT_NEAR(1.5, distance(corners[3], centre), 1e-12);
    EXPECT_LT(2.5 - distance(0.5 * (corners[0] + corners[1]), centre), tolerance);
    // Counterclockwise from (0, 0) to (4, 0) the half circle passes below
    // its chord: object -Y, world -Z.
    EXPECT_LE(corners[1].z, 1e-12);
    // Each face starts where the one before it ended: the strip has no gap.
    if (!before.empty()) {
      EXPECT_EQ(before[1].y, corners[0].y);
      EXPECT_EQ(before[1].z, corners[0].z);
      EXPECT_EQ(before[2].y, corners[3].y);
      EXPECT_EQ(before[2].z, corners[3].z);
    }
    before = corners;
  }
  // The strip runs from one end of the half circle to the other.
  const std::vector<Point3> first = face_corners(entities.front()), last = face_corners(entities.back());
  // Object (-0.5, 0) and (0.5, 0) at the start, (4.5, 0) and (3.5, 0) at
  // the end: world Y.
  EXPECT_NEAR(-0.5, first[0].y, 1e-12);
  EXPECT_NEAR(0.5, first[3].y, 1e-12);
  EXPECT_NEAR(4.5, last[1].y, 1e-12);
  EXPECT_NEAR(3.5, last[2].y, 1e-12);
}

TEST(OcsChainTest, ClosedChainEndsOnItsFirstVertex) {
  OcsChain chain;
  EntityStyle style;
  TextLaterOutput out;
  ASSERT_TRUE(chain.begin(kAlongX, 0, 0));
  chain.add({0, 0}, style, out);
  chain.add({1, 0}, style, out);
  chain.add({1, 1}, style, out);
  chain.finish(true, style, out);
  EXPECT_EQ(
      group_text({{0, "3DLINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "0"},
                  {0, "3DLINE"}, {8, "0"}, {10, "0"}, {20, "1"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "1"},
                  {0, "3DLINE"}, {8, "0"}, {10, "0"}, {20, "1"}, {30, "1"}, {11, "0"}, {21, "0"}, {31, "0"}}),
      out.drawing);
  EXPECT_FALSE(chain.begin({0, 0, 0}, 0, 0));
}

}  // namespace
}  // namespace travo
