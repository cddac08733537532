// Tests of the arbitrary axis rule, object coordinates and the +Z/-Z test.
#include "geometry/curve_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace travo {
namespace {

// Checks the object axes against values worked out by hand and against the properties conversions
// rely on: unit length, right angles and handedness. Further tests cover the switch of world axis
// near Z, the round trip between coordinate systems, refused extrusions, the +Z/-Z sign and the
// distance to a segment. This helper compares points component by component within 1e-12, and the
// label it prints tells which table row failed.
void expect_near(const Point3& expected, const Point3& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-12) << what;
}

struct AxisCase {
  const char* name;
  Point3 extrusion;
  Point3 x_axis;
  Point3 y_axis;
};

TEST(CurveMathOcs, AxesFollowTheArbitraryAxisRule) {
  // The unit vector along (1, 0, 1) has the components s, 0, s, from which the last row's Y axis
  // follows.
  const double s = 1 / std::sqrt(2.0);
  const AxisCase cases[] = {
      {"+Z is the world", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"-Z mirrors X", {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
      {"+X looks from the right", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {"+Y looks from the back", {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
      {"-Y looks from the front", {0, -5, 0}, {1, 0, 0}, {0, 0, 1}},
      {"length does not matter", {0, 0, 7.5}, {1, 0, 0}, {0, 1, 0}},
      {"leaning in XZ", {1, 0, 1}, {0, 1, 0}, {-s, 0, s}},
  };
  for (const AxisCase& c : cases) {
    Ocs ocs;
    ASSERT_TRUE(make_ocs(c.extrusion, ocs)) << c.name;
    expect_near(c.x_axis, ocs.x_axis, c.name);
    expect_near(c.y_axis, ocs.y_axis, c.name);
    expect_near((1 / length(c.extrusion)) * c.extrusion, ocs.z_axis, c.name);
  }
}

TEST(CurveMathOcs, OneSixtyFourthDecidesWhichWorldAxisIsCrossed) {
  // Just under 1/64 off Z: world Y cross N, so X stays near world X.
  Ocs under;
  // The limit applies to the unit vector: 0.0156 becomes about 0.015598, below 1/64 = 0.015625,
  // while 0.0157 below becomes about 0.015698, above it.
  ASSERT_TRUE(make_ocs({0.0156, 0, 1}, under));
  EXPECT_GT(under.x_axis.x, 0.99);
  EXPECT_NEAR(0, under.x_axis.y, 1e-12);
  // Just over: world Z cross N, so X turns to world Y.
  Ocs over;
  ASSERT_TRUE(make_ocs({0.0157, 0, 1}, over));
  EXPECT_NEAR(1, over.x_axis.y, 1e-12);
}

TEST(CurveMathOcs, AxesAreOrthonormalAndRightHanded) {
  // The third extrusion is near enough to Z to take the world Y branch, the others take world Z;
  // the last is short, to show that its length drops out.
  const Point3 extrusions[] = {{0.3, -0.7, 0.2}, {-2, 1, -3}, {0.01, 0.01, -1}, {1e-3, 0, 0}};
  for (const Point3& extrusion : extrusions) {
    Ocs ocs;
    ASSERT_TRUE(make_ocs(extrusion, ocs));
    EXPECT_NEAR(1, length(ocs.x_axis), 1e-14);
    EXPECT_NEAR(1, length(ocs.y_axis), 1e-14);
    EXPECT_NEAR(0, dot(ocs.x_axis, ocs.y_axis), 1e-14);
    // Perpendicular unit axes could still form a mirrored system; this order of the cross product
    // rules that out.
    expect_near(ocs.z_axis, cross(ocs.x_axis, ocs.y_axis), "x cross y is z");
  }
}

TEST(CurveMathOcs, WorldAndObjectCoordinatesRoundTrip) {
  Ocs ocs;
  ASSERT_TRUE(make_ocs({-0.4, 0.5, 0.77}, ocs));
  const Point3 point{12.5, -3.25, 8};
  expect_near(point, ocs_to_wcs(ocs, wcs_to_ocs(ocs, point)), "wcs -> ocs -> wcs");
  expect_near(point, wcs_to_ocs(ocs, ocs_to_wcs(ocs, point)), "ocs -> wcs -> ocs");
  // Object Z is the height along the extrusion.
  EXPECT_NEAR(dot(point, ocs.z_axis), wcs_to_ocs(ocs, point).z, 1e-12);
}

TEST(CurveMathOcs, MinusZPutsObjectXOnWorldMinusX) {
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0, 0, -1}, ocs));
  // X and Z change sign and Y stays, the same mirroring that arc_in_world_xy applies to a centre.
  expect_near({-2, 3, -4}, ocs_to_wcs(ocs, {2, 3, 4}), "mirror");
}

TEST(CurveMathOcs, UnusableExtrusionsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Point3 extrusions[] = {{0, 0, 0}, {nan, 0, 1}, {0, inf, 1}, {0, 0, -inf}};
  for (const Point3& extrusion : extrusions) {
    Ocs ocs;
    // No unit axis has a component of 9, so finding it afterwards shows that nothing was written.
    ocs.x_axis = {9, 9, 9};
    EXPECT_FALSE(make_ocs(extrusion, ocs));
    EXPECT_EQ(9, ocs.x_axis.x) << "left as it was";
  }
}

struct SignCase {
  const char* name;
  Point3 extrusion;
  int sign;
};

TEST(CurveMathOcs, ZExtrusionSign) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The noise of 1e-12 is under the tolerance of 1e-9 and the lean of 0.001 is over it; the row of
  // length 5 shows that the limit scales with the length.
  const SignCase cases[] = {
      {"+Z", {0, 0, 1}, 1},
      {"-Z", {0, 0, -1}, -1},
      {"rounded one", {0, 0, 0.9999999999999998}, 1},
      {"not unit", {0, 0, 5}, 1},
      {"noise in X", {1e-12, -1e-12, -1}, -1},
      {"leaning", {0.001, 0, 1}, 0},
      {"in the plane", {1, 0, 0}, 0},
      {"zero", {0, 0, 0}, 0},
      {"not a number", {nan, 0, 1}, 0},
  };
  for (const SignCase& c : cases) EXPECT_EQ(c.sign, z_extrusion_sign(c.extrusion)) << c.name;
}

TEST(CurveMathDistance, ToSegment) {
  EXPECT_DOUBLE_EQ(2, distance_to_segment(Point3{1, 2, 0}, {0, 0, 0}, {4, 0, 0}));
  // The foot of the perpendicular at x = 7 is past the end, so the distance runs to (4, 0, 0):
  // sides 3 and 4 give 5.
  EXPECT_DOUBLE_EQ(5, distance_to_segment(Point3{7, 4, 0}, {0, 0, 0}, {4, 0, 0}));
  // A segment of zero length measures to its single point instead of dividing by zero.
  EXPECT_DOUBLE_EQ(1, distance_to_segment(Point3{0, 0, 1}, {0, 0, 0}, {0, 0, 0}));
  EXPECT_DOUBLE_EQ(3, distance_to_segment(Point2{-3, 0}, {0, -1}, {0, 1}));
}

}  // namespace
}  // namespace travo
