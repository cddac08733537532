// Tests of HATCH boundary edges flattened into points.
#include "later/boundary_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

constexpr double kPi = std::numbers::pi;

// The largest distance from the middles of the chords of `points` to the
// circle of `centre` and `radius`; checks that every point is on it.
double worst_chord_error(const std::vector<Point2>& points, Point2 centre, double radius) {
  double worst = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(radius, distance(points[i], centre), 1e-12 * radius) << i;
    if (i > 0) worst = std::max(worst, radius - distance(0.5 * (points[i - 1] + points[i]), centre));
  }
  return worst;
}

TEST(FlattenBulgeTest, ArcsRunOnTheirCircleFromEndToEnd) {
  struct Case {
    Point2 from;
    Point2 to;
    double bulge;
    Point2 centre;
    double radius;
    Point2 middle;  // the point of the arc halfway
  };
  const double t = std::tan(kPi / 8);  // a quarter turn
  const Case cases[] = {
      {{0, 0}, {10, 0}, 1, {5, 0}, 5, {5, -5}},  // half circle, counter-clockwise
      {{0, 0}, {10, 0}, -1, {5, 0}, 5, {5, 5}},  // clockwise
      {{0, 0}, {10, 0}, t, {5, 5}, std::sqrt(50.0), {5, 5 - std::sqrt(50.0)}},
      {{10, 0}, {0, 0}, -t, {5, 5}, std::sqrt(50.0), {5, 5 - std::sqrt(50.0)}},
      {{0, 0}, {2, 0}, 1 / t, {1, -1}, std::sqrt(2.0), {1, -1 - std::sqrt(2.0)}},  // three quarters
  };
  for (const Case& c : cases) {
    std::vector<Point3> curve;
    std::vector<Point2> points;
    ASSERT_TRUE(flatten_bulge(c.from, c.to, c.bulge, 0, curve, points)) << c.bulge;
    EXPECT_EQ(c.from, points.front());
    EXPECT_EQ(c.to, points.back());
    EXPECT_LE(worst_chord_error(points, c.centre, c.radius), default_chord_tolerance(2 * c.radius))
        << c.bulge;
    // The arc passes its middle: some chord comes within the tolerance of it.
    double nearest = INFINITY;
    for (std::size_t i = 1; i < points.size(); ++i) {
      nearest = std::min(nearest, distance_to_segment(c.middle, points[i - 1], points[i]));
    }
    EXPECT_LE(nearest, default_chord_tolerance(2 * c.radius)) << c.bulge;
  }
}

TEST(FlattenBulgeTest, AStraightSegmentIsItsTwoEnds) {
  std::vector<Point3> curve;
  std::vector<Point2> points;
  ASSERT_TRUE(flatten_bulge({1, 2}, {3, 4}, 0, 0, curve, points));
  EXPECT_EQ((std::vector<Point2>{{1, 2}, {3, 4}}), points);
  EXPECT_FALSE(flatten_bulge({1, 2}, {3, 4}, NAN, 0, curve, points));
  EXPECT_FALSE(flatten_bulge({1, 2}, {INFINITY, 4}, 1, 0, curve, points));
}

TEST(FlattenArcEdgeTest, ClockwiseEdgesRunFromTheComplementsOfTheirAngles) {
  struct Case {
    ArcEdge edge;
    Point2 start;
    Point2 end;
  };
  const Case cases[] = {
      {{{0, 0}, 1, 0, 90, true}, {1, 0}, {0, 1}},
      {{{0, 0}, 1, 270, 360, false}, {0, 1}, {1, 0}},  // clockwise from 90 to 0
      {{{0, 0}, 1, 0, 90, false}, {1, 0}, {0, -1}},    // clockwise from 0 to -90
      {{{2, 3}, 2, 0, 360, true}, {4, 3}, {4, 3}},
  };
  for (const Case& c : cases) {
    std::vector<Point3> curve;
    std::vector<Point2> points;
    ASSERT_TRUE(flatten_arc_edge(c.edge, 0, curve, points));
    EXPECT_NEAR(0, distance(c.start, points.front()), 1e-12);
    EXPECT_NEAR(0, distance(c.end, points.back()), 1e-12);
    EXPECT_LE(worst_chord_error(points, c.edge.centre, c.edge.radius),
              default_chord_tolerance(2 * c.edge.radius));
  }
}

TEST(FlattenEllipseEdgeTest, AnglesAreThoseOfTheLinesToTheEnds) {
  // Semi-axes 4 and 2 along X and Y; the line at 45 degrees meets the
  // ellipse at (4 cos t, 2 sin t) with tan t = 2.
  const double t = std::atan(2.0);
  const Point2 at_45{4 * std::cos(t), 2 * std::sin(t)};
  struct Case {
    EllipseEdge edge;
    Point2 start;
    Point2 end;
  };
  const Case cases[] = {
      {{{0, 0}, {4, 0}, 0.5, 0, 45, true}, {4, 0}, at_45},
      {{{0, 0}, {4, 0}, 0.5, 315, 360, false}, at_45, {4, 0}},  // clockwise from 45 to 0
      {{{0, 0}, {4, 0}, 0.5, 0, 360, true}, {4, 0}, {4, 0}},
      {{{1, 1}, {0, 4}, 0.5, 0, 180, true}, {1, 5}, {1, -3}},  // the minor axis along -X
  };
  for (const Case& c : cases) {
    std::vector<Point3> curve;
    std::vector<Point2> points;
    ASSERT_TRUE(flatten_ellipse_edge(c.edge, 0, curve, points));
    EXPECT_NEAR(0, distance(c.start, points.front()), 1e-12);
    EXPECT_NEAR(0, distance(c.end, points.back()), 1e-12);
    // Every point on the ellipse: (u / a)^2 + (v / b)^2 = 1 in its own axes.
    const Point2 major = (1 / length(c.edge.major)) * c.edge.major;
    for (Point2 p : points) {
      Point2 d = p - c.edge.centre;
      double u = dot(d, major) / 4, v = cross(major, d) / 2;
      EXPECT_NEAR(1, u * u + v * v, 1e-12);
    }
  }
}

TEST(FlattenEllipseEdgeTest, ArcsNextToNothingStayShort) {
  std::vector<Point3> curve;
  std::vector<Point2> points;
  EllipseEdge edge{{0, 0}, {4, 0}, 0.5, 30, 30 + 1e-13, true};
  ASSERT_TRUE(flatten_ellipse_edge(edge, 0, curve, points));
  EXPECT_LE(points.size(), 3u);
  EXPECT_FALSE(flatten_ellipse_edge({{0, 0}, {4, 0}, 0, 0, 90, true}, 0, curve, points));
  EXPECT_FALSE(flatten_ellipse_edge({{0, 0}, {4, 0}, 0.5, NAN, 90, true}, 0, curve, points));
}

}  // namespace
}  // namespace travo
