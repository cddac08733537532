// Tests of flat splines drawn as arcs, against dense points from the basis
// functions.
#include "geometry/spline_arcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"

namespace travo {
namespace {

// A flat spline held in vectors.
struct FlatSpline {
  const char* name;
  int degree;
  std::vector<double> knots;
  std::vector<Point3> points;
  std::vector<double> weights;
  double tolerance;  // 0: the default

  // The curve only views this object's vectors, so it may be used no longer than the FlatSpline
  // lives. Empty `weights` give an empty span, which counts as all weights 1.
  SplineCurve curve() const { return {degree, knots, points, weights}; }
  double used_tolerance() const {
    return tolerance > 0 ? tolerance : default_chord_tolerance(points_extent(points));
  }
};

// The cosine of 45 degrees, the middle weight of a quarter circle as a rational quadratic. It
// stands before kCases because variables in one source file are initialized in order, and the
// table reads it.
const double kHalfRoot2 = std::sqrt(0.5);

// Tests below pick the clamped cubic as kCases[0] and the NURBS circle as kCases[3], so new cases
// belong at the end.
const FlatSpline kCases[] = {
    {"clamped cubic",
     3,
     {0, 0, 0, 0, 1, 2, 2.5, 4, 4, 4, 4},
     {{0, 0, 0}, {1, 3, 0}, {4, 4, 0}, {6, 0, 0}, {8, -2, 0}, {9, 1, 0}, {12, 1, 0}},
     {},
     0},
    {"unclamped uniform cubic",
     3,
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {{0, 0, 5}, {2, 4, 5}, {4, 0, 5}, {6, 4, 5}, {8, 0, 5}, {10, 4, 5}},
     {},
     0},
    {"rational, fine tolerance",
     2,
     {0, 0, 0, 1, 2, 2, 2},
     {{0, 0, 0}, {1, 3, 0}, {4, 3, 0}, {5, 0, 0}},
     {1, 4, 0.25, 1},
     1e-6},
    {"NURBS circle",
     2,
     {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
     {{3, 1, 0},
      {3, 3, 0},
      {1, 3, 0},
      {-1, 3, 0},
      {-1, 1, 0},
      {-1, -1, 0},
      {1, -1, 0},
      {3, -1, 0},
      {3, 1, 0}},
     {1, kHalfRoot2, 1, kHalfRoot2, 1, kHalfRoot2, 1, kHalfRoot2, 1},
     0},
    {"quintic with a loop",
     5,
     {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1},
     {{0, 0, 0}, {10, 8, 0}, {-4, 10, 0}, {-4, -2, 0}, {10, 0, 0}, {2, 8, 0}},
     {},
     0},
    {"a cusp where a knot is tripled",
     3,
     {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2},
     {{0, 0, 0}, {1, 2, 0}, {2, 2, 0}, {3, 0, 0}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0}},
     {},
     0},
    {"control points repeated",
     3,
     {0, 0, 0, 0, 1, 2, 2, 2, 2},
     {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {4, 2, 0}},
     {},
     0},
    {"a straight line", 1, {0, 0, 1, 2, 2}, {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}, {}, 0},
    {"coarse user tolerance",
     3,
     {0, 0, 0, 0, 1, 2, 2.5, 4, 4, 4, 4},
     {{0, 0, 0}, {1, 3, 0}, {4, 4, 0}, {6, 0, 0}, {8, -2, 0}, {9, 1, 0}, {12, 1, 0}},
     {},
     0.5},
};

class SplineArcsTest : public ::testing::TestWithParam<FlatSpline> {};

TEST_P(SplineArcsTest, ArcsKeepWithinTheToleranceOfTheCurve) {
  const FlatSpline& c = GetParam();
  std::vector<BulgeVertex> arcs;
  ASSERT_TRUE(flatten_spline_curve_xy(c.curve(), c.used_tolerance(), arcs));
  ASSERT_GE(arcs.size(), 2u);
  EXPECT_EQ(arcs.back().bulge, 0);
  const std::vector<Point3> dense = test::dense_spline(c.degree, c.knots, c.points, c.weights, 20000);
  // One Z serves the whole curve because every case keeps its control points at a single height.
  const double z = c.points[0].z;
  EXPECT_LE(test::bulged_gap(dense, arcs, false, z), c.used_tolerance() * 1.0001);
  EXPECT_LT(std::hypot(arcs.front().x - dense.front().x, arcs.front().y - dense.front().y), 1e-12);
  EXPECT_LT(std::hypot(arcs.back().x - dense.back().x, arcs.back().y - dense.back().y), 1e-12);
  // A polyline can keep close to the curve and still run back over itself. Comparing lengths rules
  // that out, up to a thousandth of the length plus one tolerance.
  EXPECT_NEAR(test::bulged_polyline_length(arcs, false), test::chain_length(dense),
              1e-3 * test::chain_length(dense) + c.used_tolerance());
}

TEST_P(SplineArcsTest, EveryKnotIsAVertex) {
  const FlatSpline& c = GetParam();
  std::vector<BulgeVertex> arcs;
  ASSERT_TRUE(flatten_spline_curve_xy(c.curve(), c.used_tolerance(), arcs));
  // Only the inner knots are visited, as the test above covers both ends. The clamped cubic has
  // degree 3 and 7 points, so k runs from 4 to 6 over the knots 1, 2 and 2.5; the quintic has no
  // inner knot and the loop does not run.
  for (std::size_t k = c.degree + 1; k < c.points.size(); ++k) {
    const Point3 knot = test::cox_de_boor_point(c.degree, c.knots, c.points, c.weights, c.knots[k]);
    double nearest = INFINITY;
    for (const BulgeVertex& v : arcs) nearest = std::min(nearest, std::hypot(v.x - knot.x, v.y - knot.y));
    EXPECT_LT(nearest, 1e-9) << "knot " << k;
  }
}

TEST_P(SplineArcsTest, ArcsTakeNoMoreVerticesThanChords) {
  const FlatSpline& c = GetParam();
  std::vector<BulgeVertex> arcs;
  std::vector<Point3> chords;
  ASSERT_TRUE(flatten_spline_curve_xy(c.curve(), c.used_tolerance(), arcs));
  ASSERT_TRUE(flatten_spline_curve(c.curve(), c.used_tolerance(), chords));
  // Equality is allowed because on a straight stretch an arc saves nothing over a chord.
  EXPECT_LE(arcs.size(), chords.size());
}

INSTANTIATE_TEST_SUITE_P(Splines, SplineArcsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "clamped cubic"
    // becomes "clamped_cubic". Without the cast, a negative char would be undefined behaviour in
    // isalnum. Two cases whose names differ only in punctuation would clash.
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
});

TEST(SplineArcsTest, CurvesThatCannotBeDrawnAreRefused) {
  const FlatSpline& cubic = kCases[0];
  // Starts with a vertex in it, so that finding it empty after the refusal proves it was cleared.
  std::vector<BulgeVertex> arcs{{1, 2, 3}};
  EXPECT_FALSE(flatten_spline_curve_xy(cubic.curve(), 0, arcs));
  EXPECT_TRUE(arcs.empty());
  EXPECT_FALSE(flatten_spline_curve_xy(cubic.curve(), INFINITY, arcs));
  EXPECT_FALSE(flatten_spline_curve_xy(cubic.curve(), NAN, arcs));
  std::vector<double> short_knots = cubic.knots;
  // Leaves 10 knots where 7 control points of degree 3 need 11.
  short_knots.pop_back();
  EXPECT_FALSE(flatten_spline_curve_xy({3, short_knots, cubic.points, {}}, 0.01, arcs));
  // Every coordinate is finite, so spline_is_valid accepts the points, but the second and third
  // lie 2e308 apart in X, beyond the largest double.
  const std::vector<Point3> huge{{0, 0, 0}, {1e308, 1e308, 0}, {-1e308, 1e308, 0}, {1e308, 0, 0}};
  const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_FALSE(flatten_spline_curve_xy({3, knots, huge, {}}, 0.01, arcs));
}

// A spline entity of fit points on a circle of radius 10, at Z 2.
TEST(SplineArcsTest, FlatSplineEntityIsAPolylineAtItsElevation) {
  std::vector<Point3> fit;
  // The last angle is 16 * 0.1875 = 3 radians, short of half a turn, so the ends stay apart and
  // the polyline must be open.
  for (int i = 0; i < 17; ++i) fit.push_back({10 * std::cos(0.1875 * i), 10 * std::sin(0.1875 * i), 2});
  SplineEntity spline;
  spline.fit_points = fit;
  FittedSpline work;
  BulgePolyline out;
  ASSERT_TRUE(flatten_spline_xy(spline, 0, work, out));
  EXPECT_FALSE(out.closed);
  EXPECT_EQ(out.elevation, 2);
  for (const Point3& p : test::dense_bulged_polyline(out.vertices, false, 2, 32)) {
    // The margin has to cover two errors: the fitted cubic strays a little from the circle between
    // its fit points, and the arcs stray from the cubic.
    EXPECT_NEAR(std::hypot(p.x, p.y), 10, 2e-3);
  }
}

TEST(SplineArcsTest, ClosedSplineEntityDropsItsLastVertex) {
  const FlatSpline& circle = kCases[3];
  SplineEntity spline;
  spline.degree = circle.degree;
  spline.flags = kSplineClosed;
  spline.knots = circle.knots;
  spline.weights = circle.weights;
  spline.control_points = circle.points;
  FittedSpline work;
  BulgePolyline out;
  ASSERT_TRUE(flatten_spline_xy(spline, 0, work, out));
  EXPECT_TRUE(out.closed);
  const BulgeVertex& first = out.vertices.front();
  const BulgeVertex& last = out.vertices.back();
  // Were the repeated vertex kept, this distance would be 0, as the circle's first and last
  // control points coincide.
  EXPECT_GT(std::hypot(last.x - first.x, last.y - first.y), 1);
  // The radius is 2, so the circumference is 4 pi. Passing true counts the closing arc from the
  // last vertex to the first, without which the length would fall short.
  EXPECT_NEAR(test::bulged_polyline_length(out.vertices, true), 4 * std::numbers::pi,
              default_chord_tolerance(points_extent(circle.points)));
}

TEST(SplineArcsTest, SplineEntityOutOfTheXyPlaneIsLeftToThePoints) {
  const FlatSpline& cubic = kCases[0];
  std::vector<Point3> raised = cubic.points;
  // Lifting one control point of seven is enough to make the spline leave its plane.
  raised[3].z = 1;
  SplineEntity spline;
  spline.knots = cubic.knots;
  spline.control_points = raised;
  FittedSpline work;
  BulgePolyline out;
  EXPECT_FALSE(flatten_spline_xy(spline, 0, work, out));
  EXPECT_TRUE(out.vertices.empty());
}

}  // namespace
}  // namespace travo
