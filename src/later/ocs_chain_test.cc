// Tests of bulged paths in a tilted plane written as 3DLINEs: centre lines
// and the outlines of wide segments.
#include "later/ocs_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_real;
using test::group_text;
using test::read_entities;

// Extrusion along world X: by the arbitrary axis rule object X is world Y,
// object Y world Z and object Z (the elevation) world X.
const Point3 kAlongX = {1, 0, 0};

TEST(OcsChainTest, WideStraightSegmentIsItsOutline) {
  OcsChain chain;
  EntityStyle style;
  style.layer = "W";
  TextLaterOutput out;
  ASSERT_TRUE(chain.begin(kAlongX, 3, 0));
  chain.add({0, 0, 0, 2, 1}, style, out);
  chain.add({4, 0, 0, 0, 0}, style, out);
  chain.finish(false, style, out);
  EXPECT_EQ(
      group_text(
          {{0, "3DLINE"}, {8, "W"}, {10, "3"}, {20, "0"}, {30, "1"},   {11, "3"}, {21, "4"}, {31, "0.5"},
           {0, "3DLINE"}, {8, "W"}, {10, "3"}, {20, "0"}, {30, "-1"},  {11, "3"}, {21, "4"}, {31, "-0.5"},
           {0, "3DLINE"}, {8, "W"}, {10, "3"}, {20, "0"}, {30, "1"},   {11, "3"}, {21, "0"}, {31, "-1"},
           {0, "3DLINE"}, {8, "W"}, {10, "3"}, {20, "4"}, {30, "0.5"}, {11, "3"}, {21, "4"}, {31, "-0.5"}}),
      out.drawing);
}

TEST(OcsChainTest, WideArcHasBothEdgesOnTheirCircles) {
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
  int outer = 0, inner = 0;
  for (const auto& line : read_entities(out.drawing)) {
    const Point3 a = {group_real(line, 10, NAN), group_real(line, 20, NAN), group_real(line, 30, NAN)};
    const Point3 b = {group_real(line, 11, NAN), group_real(line, 21, NAN), group_real(line, 31, NAN)};
    EXPECT_EQ(3, a.x);
    EXPECT_EQ(3, b.x);
    const double ra = distance(a, centre), rb = distance(b, centre);
    if (std::fabs(ra - rb) > 0.5) continue;  // an end, across the band
    const double radius = ra > 2 ? 2.5 : 1.5;
    (radius > 2 ? outer : inner)++;
    EXPECT_NEAR(radius, ra, 1e-12);
    EXPECT_NEAR(radius, rb, 1e-12);
    EXPECT_LT(radius - distance(0.5 * (a + b), centre), tolerance);
    // Counterclockwise from (0, 0) to (4, 0) the half circle passes below
    // its chord: object -Y, world -Z.
    EXPECT_LE(b.z, 1e-12);
  }
  EXPECT_GT(outer, 4);
  EXPECT_EQ(outer, inner);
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
