// Tests of spline flattening against dense points from the basis functions.
#include "geometry/spline_flattening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"

namespace travo {
namespace {

using test::chain_gap;
using test::chain_length;
using test::cox_de_boor_point;
using test::dense_spline;

// Flattens splines and measures the polylines against points computed from the basis functions.
// flattening_cases supplies the curves, which SplineCase hands out either as a SplineCurve for
// flatten_spline_curve or as a SplineEntity for flatten_spline, the route that also picks the
// tolerance and decides on closing and flatness. Further tests cover fit points, refusals and the
// limit on the number of points, and the last one reads a spline from a drawing of the corpus.
// Curves and entities only view their numbers, so the vectors behind them must outlive each call.
const double kHalfRoot2 = std::sqrt(0.5);

// The entity keeps spans of the arguments, not copies. Tangents stay unset for the caller to add,
// and fit points count only when `points` is empty.
SplineEntity entity_of(int degree, int flags, std::span<const double> knots, std::span<const double> weights,
                       std::span<const Point3> points, std::span<const Point3> fit_points) {
  SplineEntity entity;
  entity.degree = degree;
  entity.flags = flags;
  entity.knots = knots;
  entity.weights = weights;
  entity.control_points = points;
  entity.fit_points = fit_points;
  return entity;
}

// A spline held in vectors.
struct SplineCase {
  const char* name;
  int degree;
  std::vector<double> knots;
  std::vector<Point3> points;
  std::vector<double> weights;
  double tolerance;  // 0: the default

  // Views the vectors of this case, so the case must outlive the result.
  SplineCurve curve() const { return {degree, knots, points, weights}; }
  SplineEntity entity(int flags = 0) const { return entity_of(degree, flags, knots, weights, points, {}); }
  // flatten_spline takes 0 and finds the default itself, but flatten_spline_curve refuses 0, so
  // tests that call it directly pass this. The default follows the extent of the control points,
  // as in set_up_spline.
  double used_tolerance() const {
    return tolerance > 0 ? tolerance : default_chord_tolerance(points_extent(points));
  }
  Point3 at(double u) const { return cox_de_boor_point(degree, knots, points, weights, u); }
};

// Two tests take the first case by its index and need it to stay a curved, open spline that ends
// on its last control point. The circle, the loop and the periodic case end where they start; the
// others do not. The circle has radius 2 about {1, 1, 3}, with weight kHalfRoot2 on the corners of
// the square around it. Knots must number points + degree + 1, such as 9 + 2 + 1 = 12 for the
// circle.
std::vector<SplineCase> flattening_cases() {
  return {
      {"clamped cubic in space",
       3,
       {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1},
       {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, -1, 1}, {7, 2, 0}, {9, 1, -1}},
       {},
       0},
      {"unclamped uniform cubic",
       3,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}, {6, 4, 0}, {8, 0, 0}, {10, 4, 0}},
       {},
       0},
      {"rational, fine tolerance",
       2,
       {0, 0, 0, 1, 2, 2, 2},
       {{0, 0, 0}, {1, 3, 0}, {4, 3, 2}, {5, 0, 0}},
       {1, 4, 0.25, 1},
       1e-6},
      {"NURBS circle",
       2,
       {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1},
       {{3, 1, 3},
        {3, 3, 3},
        {1, 3, 3},
        {-1, 3, 3},
        {-1, 1, 3},
        {-1, -1, 3},
        {1, -1, 3},
        {3, -1, 3},
        {3, 1, 3}},
       {1, kHalfRoot2, 1, kHalfRoot2, 1, kHalfRoot2, 1, kHalfRoot2, 1},
       0},
      {"S-shaped Bezier, coarse tolerance",
       3,
       {0, 0, 0, 0, 1, 1, 1, 1},
       {{0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}},
       {},
       0.05},
      {"loop in one span",
       3,
       {0, 0, 0, 0, 1, 1, 1, 1},
       {{0, 0, 0}, {10, 10, 0}, {-10, 10, 0}, {0, 0, 0}},
       {},
       0},
      {"kink at a double knot",
       2,
       {0, 0, 0, 1, 1, 2, 2, 2},
       {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}},
       {},
       0},
      {"periodic with wrapped points",
       3,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}, {4, 0, 0}, {4, 4, 0}},
       {},
       0},
      {"linear", 1, {0, 0, 1, 3, 3}, {{0, 0, 0}, {1, 1, 1}, {4, 0, 0}}, {}, 0},
      // A sharp turn whose tip lies between the parameters that checks of
      // a chord at its middle and quarters (even eighths) look at.
      {"near cusp",
       5,
       {0, 0, 0, 0, 0, 0, 0.544309, 0.56103, 0.561058, 0.640679, 0.970596, 1, 1, 1, 1, 1, 1},
       {{-1.41225, -0.952567, 0},
        {0.481481, -4.71524, 0},
        {4.62969, -8.4975, 0},
        {-7.15806, 6.22053, 0},
        {-9.42108, 4.87682, 0},
        {-6.76068, -6.62136, 0},
        {5.46294, 1.89942, 0},
        {3.03428, -9.90213, 0},
        {-0.775926, -7.05418, 0},
        {7.62572, 0.0251724, 0},
        {-2.6368, 9.62982, 0}},
       {},
       0},
      {"high degree",
       7,
       {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
       {{0, 0, 0}, {1, 5, 0}, {2, -3, 1}, {3, 4, 0}, {4, 0, 2}, {5, 6, 0}, {6, -2, 0}, {7, 0, 0}},
       {},
       0},
  };
}

TEST(SplineFlattening, PointsStayWithinTheToleranceOfTheTrueCurve) {
  for (const SplineCase& c : flattening_cases()) {
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_spline_curve(c.curve(), c.used_tolerance(), points)) << c.name;
    const std::vector<Point3> dense = dense_spline(c.degree, c.knots, c.points, c.weights, 10000);
    // The slack is a millionth of the tolerance plus a millionth of the extent. The S-shaped
    // Bezier, with tolerance 0.05 and extent 14.14, may stray by about 0.050014.
    EXPECT_LE(chain_gap(dense, points), c.used_tolerance() * (1 + 1e-6) + 1e-6 * points_extent(c.points))
        << c.name << ", " << points.size() << " points";
  }
}

// Chords shorten a curve of curvature k by about k tolerance / 3 of its
// length; the curves here, the corpus's cycloid with its tight teeth too,
// stay under a thousandth with the default tolerance.
constexpr double kLengthError = 1e-3;

TEST(SplineFlattening, LengthIsKept) {
  for (const SplineCase& c : flattening_cases()) {
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_spline_curve(c.curve(), c.used_tolerance(), points)) << c.name;
    // The dense chain consists of chords too and is itself a little short, so it takes 20 times
    // the samples of the distance test to keep that error far below kLengthError.
    const double true_length = chain_length(dense_spline(c.degree, c.knots, c.points, c.weights, 200000));
    EXPECT_NEAR(1, chain_length(points) / true_length, kLengthError) << c.name;
  }
}

TEST(SplineFlattening, EndsAndKnotsAreAmongThePoints) {
  for (const SplineCase& c : flattening_cases()) {
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_spline_curve(c.curve(), c.used_tolerance(), points)) << c.name;
    const double size = points_extent(c.points);
    // The curve is drawn from knots[degree] to knots[points.size()], not from the first knot to
    // the last: the unclamped uniform cubic has knots 0 to 9 but runs from 3 to 6.
    EXPECT_LT(distance(c.at(c.knots[c.degree]), points.front()), 1e-12 * size) << c.name;
    EXPECT_LT(distance(c.at(c.knots[c.points.size()]), points.back()), 1e-12 * size) << c.name;
    // Only knots strictly between these ends by index; a single Bezier piece has none. The limit
    // can be this tight because flatten_span finishes every span on the last control point of its
    // final piece, which lies on the curve at the knot.
    for (std::size_t k = c.degree + 1; k < c.points.size(); ++k) {
      double nearest = INFINITY;
      for (const Point3& p : points) nearest = std::min(nearest, distance(p, c.at(c.knots[k])));
      EXPECT_LT(nearest, 1e-12 * size) << c.name << " knot " << k;
    }
  }
}

TEST(SplineFlattening, ClosedCurvesEndOnTheirFirstPoint) {
  FittedSpline work;
  for (const SplineCase& c : flattening_cases()) {
    SplinePolyline polyline;
    ASSERT_TRUE(flatten_spline(c.entity(), c.tolerance, work, polyline)) << c.name;
    // Worked out from the curve alone. The entity carries no flags, so flatten_spline has to find
    // the closing by the strict rule of 1e-12 of the extent.
    const bool meets =
        distance(c.at(c.knots[c.degree]), c.at(c.knots[c.points.size()])) < 1e-12 * points_extent(c.points);
    EXPECT_EQ(meets, polyline.closed) << c.name;
    if (!meets) continue;
    // Equal to the last bit, since flatten_spline copies the first point over the last; the
    // computed ends may differ by rounding.
    EXPECT_EQ(polyline.points.front().x, polyline.points.back().x) << c.name;
    EXPECT_EQ(polyline.points.front().y, polyline.points.back().y) << c.name;
    EXPECT_EQ(polyline.points.front().z, polyline.points.back().z) << c.name;
  }
}

TEST(SplineFlattening, ClosedFlagDoesNotCloseAnOpenCurve) {
  // Written closed by a program that kept the data of an open curve: the
  // picture is the open curve.
  const std::vector<SplineCase> cases = flattening_cases();
  const SplineCase& c = cases[0];
  FittedSpline work;
  SplinePolyline polyline;
  // The closed flag widens the permitted gap from 1e-12 of the extent to the tolerance, but the
  // ends {0, 0, 0} and {9, 1, -1} are about 9.1 apart. The flag would shape the curve only for a
  // spline without control points.
  ASSERT_TRUE(flatten_spline(c.entity(kSplineClosed | kSplinePeriodic), 0, work, polyline));
  EXPECT_FALSE(polyline.closed);
  EXPECT_LT(distance(c.points.back(), polyline.points.back()), 1e-12);
}

TEST(SplineFlattening, FlatSplinesAreTold) {
  FittedSpline work;
  struct FlatCase {
    const char* name;
    std::vector<Point3> points;
    bool flat;
  };
  // The last case lifts one control point by 0.01, which has to exceed a thousandth of the default
  // tolerance for an extent of about 5.
  const FlatCase cases[] = {
      {"raised", {{0, 0, 5}, {1, 2, 5}, {3, 3, 5}, {4, 0, 5}}, true},
      {"below zero", {{0, 0, -2}, {1, 2, -2}, {3, 3, -2}, {4, 0, -2}}, true},
      {"one point off", {{0, 0, 5}, {1, 2, 5}, {3, 3, 5.01}, {4, 0, 5}}, false},
  };
  const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
  for (const FlatCase& c : cases) {
    SplinePolyline polyline;
    // All three carry the planar flag, the one that is not flat too: the Z values decide, not the
    // flag.
    ASSERT_TRUE(flatten_spline(entity_of(3, kSplinePlanar, knots, {}, c.points, {}), 0, work, polyline))
        << c.name;
    EXPECT_EQ(c.flat, polyline.in_xy_plane) << c.name;
    if (c.flat) {
      // Compared exactly, as the elevation is the first control point's Z, copied.
      EXPECT_EQ(c.points[0].z, polyline.elevation) << c.name;
    }
  }
}

TEST(SplineFlattening, FitPointsAloneMakeTheCurve) {
  const std::vector<Point3> fit{{0, 0, 2}, {3, 4, 2}, {7, 3, 2}, {9, 8, 2}, {12, 7, 2}};
  FittedSpline work;
  SplinePolyline polyline;
  // No control points, so set_up_spline turns to fit_spline and takes degree and knots from its
  // result, not from the entity.
  SplineEntity entity = entity_of(3, 0, {}, {}, {}, fit);
  entity.start_tangent = Point3{1, 0, 0};
  entity.end_tangent = Point3{0, 1, 0};
  ASSERT_TRUE(flatten_spline(entity, 0, work, polyline));
  EXPECT_TRUE(polyline.in_xy_plane);
  EXPECT_EQ(2, polyline.elevation);
  EXPECT_FALSE(polyline.closed);
  for (const Point3& f : fit) {
    double nearest = INFINITY;
    for (const Point3& p : polyline.points) nearest = std::min(nearest, distance(p, f));
    // Every fit point sits on a knot, and every knot ends a span, so the points must be hit and
    // not just passed within the tolerance.
    EXPECT_LT(nearest, 1e-12) << "fit point (" << f.x << ", " << f.y << ")";
  }
  // `work` still holds the curve that was flattened. This must come before the next
  // flatten_spline, which fits another curve into the same storage.
  const std::vector<Point3> dense = dense_spline(3, work.knots, work.control_points, {}, 10000);
  // The tolerance follows the extent of the fit points, not that of the control points fitted to
  // them.
  EXPECT_LE(chain_gap(dense, polyline.points), default_chord_tolerance(points_extent(fit)) * 1.01);

  // Without control points the closed flag does change the curve: the fit runs on from the last
  // point to the first, and the tangents still set above are not used.
  entity.flags = kSplineClosed | kSplinePeriodic;
  ASSERT_TRUE(flatten_spline(entity, 0, work, polyline));
  EXPECT_TRUE(polyline.closed);
  EXPECT_EQ(polyline.points.front().x, polyline.points.back().x);
}

TEST(SplineFlattening, UnusableSplinesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Point3> four{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  // From -1e308 to 1e308 is 2e308, beyond the largest double of about 1.8e308, so the extent is
  // infinite.
  const std::vector<Point3> far_apart{{0, 0, 0}, {1e308, 1e308, 0}, {-1e308, 1e308, 0}, {0, 0, 0}};
  const std::vector<Point3> large{{0, 0, 0}, {1e300, 0, 0}, {0, 1e300, 0}, {0, 0, 0}};
  const std::vector<double> large_weights{1, 1e10, 1e10, 1};
  // 1e150 squared is 1e300, which a double still holds, so the extent is finite and raises no
  // objection. Multiplied by a weight of 1e200 the coordinate would be 1e350, and the homogeneous
  // form overflows.
  const std::vector<Point3> measurable{{0, 0, 0}, {1e150, 0, 0}, {0, 1e150, 0}, {0, 0, 0}};
  const std::vector<double> huge_weights{1, 1e200, 1e200, 1};
  const std::vector<double> clamped{0, 0, 0, 0, 1, 1, 1, 1};
  // Six knots, where four points of degree 3 need 4 + 3 + 1 = 8.
  const std::vector<double> short_knots{0, 0, 0, 1, 1, 1};
  const std::vector<double> nan_knots{0, 0, 0, 0, nan, 1, 1, 1};
  const std::vector<Point3> one_fit{{1, 1, 1}};
  struct Refused {
    const char* name;
    // Views the vectors declared above, which therefore have to stay in scope for the loop.
    SplineEntity spline;
    double tolerance;
  };
  // A tolerance of 0 asks for the default and is accepted, so in those cases the refusal is due to
  // the spline itself. Each row should have a single thing wrong with it.
  const Refused cases[] = {
      {"too few control points", entity_of(3, 0, clamped, {}, {four.data(), 3}, {}), 0},
      {"knot vector of wrong length", entity_of(3, 0, short_knots, {}, four, {}), 0},
      {"knot not a number", entity_of(3, 0, nan_knots, {}, four, {}), 0},
      {"degree too high", entity_of(kMaxSplineDegree + 1, 0, clamped, {}, four, {}), 0},
      {"one fit point", entity_of(3, 0, {}, {}, {}, one_fit), 0},
      {"nothing at all", entity_of(3, 0, {}, {}, {}, {}), 0},
      {"points too far apart to measure", entity_of(3, 0, clamped, {}, far_apart, {}), 1},
      {"weighted points overflow", entity_of(3, kSplineRational, clamped, large_weights, large, {}), 1e290},
      {"measurable points whose weighted form overflows",
       entity_of(3, kSplineRational, clamped, huge_weights, measurable, {}), 1},
      {"negative tolerance", entity_of(3, 0, clamped, {}, four, {}), -1},
      {"tolerance not a number", entity_of(3, 0, clamped, {}, four, {}), nan},
  };
  FittedSpline work;
  for (const Refused& c : cases) {
    SplinePolyline polyline;
    // Two points are left in beforehand to show that a refusal empties the list.
    polyline.points.resize(2);
    EXPECT_FALSE(flatten_spline(c.spline, c.tolerance, work, polyline)) << c.name;
    EXPECT_TRUE(polyline.points.empty()) << c.name;
  }
}

TEST(SplineFlattening, PointCountIsBounded) {
  // A tolerance far below what doubles resolve.
  const std::vector<SplineCase> cases = flattening_cases();
  const SplineCase& curved = cases[0];
  std::vector<Point3> points;
  // Twelve relaxations by 4 raise 1e-300 only to about 1.7e-293. If every one of those tries runs
  // out of points, the last takes each knot span as a single chord, and the polyline still ends on
  // the end of the curve.
  ASSERT_TRUE(flatten_spline_curve(curved.curve(), 1e-300, points));
  EXPECT_LE(points.size(), kMaxCurvePoints);
  EXPECT_LT(distance(curved.points.back(), points.back()), 1e-12);
  // More knot spans than points allowed.
  std::vector<Point3> zigzag;
  // A clamped knot vector of degree 1, with both end knots doubled: three points would have 0, 0,
  // 1, 2, 2. There is one span fewer than points, here kMaxCurvePoints + 99, which sends the curve
  // to sample_evenly.
  std::vector<double> knots{0};
  for (std::size_t i = 0; i < kMaxCurvePoints + 100; ++i) {
    zigzag.push_back({double(i), double(i % 2), 0});
    knots.push_back(double(i));
  }
  knots.push_back(double(kMaxCurvePoints + 99));
  ASSERT_TRUE(flatten_spline_curve({1, knots, zigzag, {}}, 1e-3, points));
  // Exactly the maximum, as sample_evenly fills the whole allowance. Its last parameter is set to
  // the end itself and not computed, so the final point can be compared exactly.
  EXPECT_EQ(kMaxCurvePoints, points.size());
  EXPECT_EQ(zigzag.front().x, points.front().x);
  EXPECT_EQ(zigzag.back().x, points.back().x);
}

// The knots and control points of the first SPLINE of a drawing, read as
// group code and value lines.
bool read_first_spline(const std::string& path, std::vector<double>& knots, std::vector<Point3>& points) {
  std::ifstream in(path);
  std::string code, value;
  bool inside = false;
  // Lines are taken in pairs, the group code and then its value; one line too many or too few
  // would shift all that follow.
  while (std::getline(in, code) && std::getline(in, value)) {
    // A carriage return left from a Windows line end would make the comparison with "SPLINE" fail.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int group = std::atoi(code.c_str());
    if (group == 0) {
      // Group 0 starts the next entity and thereby ends the spline. A file that stops inside its
      // spline gives false, though the vectors may then hold part of it.
      if (inside) return true;
      inside = value == "SPLINE";
    } else if (inside && group == 40) {
      knots.push_back(std::atof(value.c_str()));
    } else if (inside && group == 10) {
      // Group 10 opens a new control point, and groups 20 and 30 fill in the last one opened, so
      // they rely on a 10 having come before them.
      points.push_back({std::atof(value.c_str()), 0, 0});
    } else if (inside && group == 20) {
      points.back().y = std::atof(value.c_str());
    } else if (inside && group == 30) {
      points.back().z = std::atof(value.c_str());
    }
  }
  return false;
}

TEST(SplineFlattening, CycloidalSplineOfTheCorpus) {
  std::vector<double> knots;
  std::vector<Point3> points;
  const std::string path = std::string(TRAVO_CORPUS_DIR) + "/r10_trimesh_cycloidal_spline.dxf";
  // Skipped and not failed when the file cannot be opened or holds no complete SPLINE.
  if (!read_first_spline(path, knots, points)) GTEST_SKIP() << "no " << path;
  // Solved from knots = points + degree + 1: 8 knots and 4 points would give 3.
  const int degree = static_cast<int>(knots.size() - points.size() - 1);  // the file has no 71
  ASSERT_EQ(3, degree);
  FittedSpline work;
  SplinePolyline polyline;
  // The flags are 0, so the curve counts as closed only if its ends meet within 1e-12 of the
  // extent.
  ASSERT_TRUE(flatten_spline(entity_of(degree, 0, knots, {}, points, {}), 0, work, polyline));
  EXPECT_TRUE(polyline.closed);
  EXPECT_TRUE(polyline.in_xy_plane);
  EXPECT_EQ(0, polyline.elevation);
  const double tolerance = default_chord_tolerance(points_extent(points));
  const std::vector<Point3> dense = dense_spline(degree, knots, points, {}, 20000);
  EXPECT_LE(chain_gap(dense, polyline.points), tolerance * (1 + 1e-6) + 1e-6 * points_extent(points));
  EXPECT_NEAR(1, chain_length(polyline.points) / chain_length(dense), kLengthError);
}

}  // namespace
}  // namespace travo
