// Tests of the cubic spline through fit points, measured by the basis functions.
#include "geometry/spline_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "geometry/curve_test_support.h"

namespace travo {
namespace {

using test::cox_de_boor_point;

// Fits curves through a table of point sets and measures them at parameters worked out here from
// the chord lengths, not read back from the fit. fit_cases supplies the input, expected_nodes
// turns it into the points and parameters the curve must hit, and at evaluates the fitted knots
// and control points by the basis functions. The tests that loop over the table keep one
// FittedSpline across its cases, so anything left over from a longer spline would spoil the next
// one. A line and three circles check the shape between the points, and the last test checks
// refusals.
constexpr double kPi = std::numbers::pi;

struct FitCase {
  const char* name;
  std::vector<Point3> points;
  std::optional<Point3> start_tangent;
  std::optional<Point3> end_tangent;
  bool closed;
};

// The limits in the tests are mostly absolute (1e-12 in position, 1e-2 in slope), so a new case
// should keep to coordinates of a few units like these. The number of points goes down as well as
// up from case to case, which makes the reused storage shrink too.
std::vector<FitCase> fit_cases() {
  return {
      {"two points", {{0, 0, 0}, {3, 4, 0}}, std::nullopt, std::nullopt, false},
      {"two points with tangents", {{0, 0, 0}, {3, 0, 0}}, Point3{0, 1, 0}, Point3{0, -2, 0}, false},
      {"three points", {{0, 0, 0}, {1, 1, 0}, {3, 0, 0}}, std::nullopt, std::nullopt, false},
      {"six points in space",
       {{0, 0, 0}, {1, 2, 1}, {3, 3, 0}, {4, 1, -1}, {6, 0, 0}, {7, 3, 2}},
       std::nullopt,
       std::nullopt,
       false},
      {"uneven spacing with tangents",
       {{0, 0, 0}, {0.1, 0.2, 0}, {5, 1, 0}, {5.5, 1.5, 0}, {9, 0, 0}},
       Point3{1, 0, 0},
       Point3{0, -1, 0},
       false},
      {"repeated point", {{0, 0, 0}, {2, 1, 0}, {2, 1, 0}, {4, 0, 0}}, std::nullopt, std::nullopt, false},
      {"closed square", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, std::nullopt, std::nullopt, true},
      {"closed, first repeated last",
       {{0, 0, 1}, {5, 1, 1}, {6, 5, 1}, {1, 4, 1}, {0, 0, 1}},
       std::nullopt,
       std::nullopt,
       true},
      {"closed triangle in space", {{0, 0, 0}, {3, 0, 1}, {0, 3, 2}}, std::nullopt, std::nullopt, true},
  };
}

// The fit points without repeats, and for closed curves the first again at
// the end, with their chord-length parameters.
void expected_nodes(const FitCase& c, std::vector<Point3>& nodes, std::vector<double>& params) {
  nodes.clear();
  for (const Point3& p : c.points) {
    // Only exact repeats are dropped here, while fit_spline also drops points that nearly
    // coincide; the two agree as long as the table repeats a point exactly. "repeated point" comes
    // down from four points to three.
    if (nodes.empty() || distance(p, nodes.back()) > 0) nodes.push_back(p);
  }
  // "closed square" grows from four nodes to five, while "closed, first repeated last" already
  // ends on its first point and stays at five. Either way the last parameter is the length of the
  // whole loop.
  if (c.closed && distance(nodes.back(), nodes.front()) > 0) nodes.push_back(nodes.front());
  params.assign(1, 0.0);
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    // For {0, 0, 0} and {3, 4, 0} the parameters are 0 and 5.
    params.push_back(params.back() + distance(nodes[i - 1], nodes[i]));
  }
}

// Degree 3 and no weights, as in FittedSpline::curve().
Point3 at(const FittedSpline& s, double u) { return cox_de_boor_point(3, s.knots, s.control_points, {}, u); }

TEST(SplineFitting, CurvePassesThroughEveryFitPoint) {
  FittedSpline fitted;  // one storage for all, as a translation reuses it
  for (const FitCase& c : fit_cases()) {
    // ASSERT, not EXPECT: after a refusal there is no curve for the lines below to read.
    ASSERT_TRUE(fit_spline(c.points, c.start_tangent, c.end_tangent, c.closed, fitted)) << c.name;
    ASSERT_TRUE(spline_is_valid(fitted.curve())) << c.name;
    std::vector<Point3> nodes;
    std::vector<double> params;
    expected_nodes(c, nodes, params);
    // The last knot must be the summed chord length. With the check of each node at its own
    // parameter, this pins the parametrisation as well as the path: a curve through the right
    // points at other parameters fails.
    EXPECT_NEAR(params.back(), spline_end(fitted.curve()), 1e-12) << c.name;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      EXPECT_LT(distance(nodes[i], at(fitted, params[i])), 1e-12) << c.name << " point " << i;
    }
  }
}

// Derivatives by finite differences of the curve on one side of u: after
// it for a positive step, before it for a negative one.
Point3 first_derivative(const FittedSpline& s, double u, double step) {
  // A negative step flips the sign of both the difference and the factor, so the result points
  // along growing u on either side and the two sides can be compared directly.
  return (1 / step) * (at(s, u + step) - at(s, u));
}
Point3 second_derivative(const FittedSpline& s, double u, double step) {
  // All three samples lie on one side of u, so none crosses the knot there. For a cubic this is
  // exactly the second derivative at u + step: for u cubed at 0 with step 1 it gives 8 - 2 + 0 =
  // 6, where the value at 0 itself is 0. The step must therefore be small.
  return (1 / (step * step)) * (at(s, u + 2 * step) - 2 * at(s, u + step) + at(s, u));
}

TEST(SplineFitting, CurveIsSmoothAtEveryInnerPoint) {
  FittedSpline fitted;
  for (const FitCase& c : fit_cases()) {
    ASSERT_TRUE(fit_spline(c.points, c.start_tangent, c.end_tangent, c.closed, fitted)) << c.name;
    std::vector<Point3> nodes;
    std::vector<double> params;
    expected_nodes(c, nodes, params);
    // Two-point cases have no inner node and pass through without a check. The joint of a closed
    // curve is an end here, and ClosedCurveJoinsSmoothly looks at it.
    for (std::size_t i = 1; i + 1 < nodes.size(); ++i) {
      const double u = params[i];
      // Taken from the shorter neighbouring span, so that u + 2 * step stays inside one cubic
      // piece. In "uneven spacing with tangents" the chords beside the second point are about 0.22
      // and 4.97, which makes the step about 2.2e-6. A far smaller one would drown the second
      // difference in rounding, as it is divided by the step squared.
      const double step = 1e-5 * std::min(u - params[i - 1], params[i + 1] - u);
      const Point3 d1_after = first_derivative(fitted, u, step);
      const Point3 d1_before = first_derivative(fitted, u, -step);
      EXPECT_LT(distance(d1_after, d1_before), 1e-2) << c.name << " slope at " << i;
      const Point3 d2_after = second_derivative(fitted, u, step);
      const Point3 d2_before = second_derivative(fitted, u, -step);
      // The limit grows with the second derivative, and the 1 keeps it from vanishing where the
      // curve is nearly straight.
      EXPECT_LT(distance(d2_after, d2_before), 2e-2 * (1 + length(d2_after)))
          << c.name << " curvature at " << i;
    }
  }
}

TEST(SplineFitting, OpenCurveLeavesAlongTheGivenTangents) {
  FittedSpline fitted;
  for (const FitCase& c : fit_cases()) {
    // Only the start tangent is looked at, yet the end tangent is dereferenced below: a case in
    // the table must give both or neither.
    if (c.closed || !c.start_tangent) continue;
    ASSERT_TRUE(fit_spline(c.points, c.start_tangent, c.end_tangent, false, fitted)) << c.name;
    const double end = spline_end(fitted.curve()), step = 1e-7 * end;
    const Point3 start_direction = at(fitted, step) - at(fitted, 0);
    // Later point minus earlier one, as at the start, so that both differences point the way the
    // curve runs.
    const Point3 end_direction = at(fitted, end) - at(fitted, end - step);
    // The length of a cross product is the product of both lengths and the sine of the angle
    // between them, so this limits the sine to 1e-5 whatever the length of the tangent. It cannot
    // tell a direction from its opposite; the dot product below does that.
    EXPECT_LT(length(cross(start_direction, *c.start_tangent)),
              1e-5 * length(start_direction) * length(*c.start_tangent))
        << c.name;
    EXPECT_GT(dot(start_direction, *c.start_tangent), 0) << c.name;
    EXPECT_LT(length(cross(end_direction, *c.end_tangent)),
              1e-5 * length(end_direction) * length(*c.end_tangent))
        << c.name;
    EXPECT_GT(dot(end_direction, *c.end_tangent), 0) << c.name;
  }
}

TEST(SplineFitting, ClosedCurveJoinsSmoothly) {
  FittedSpline fitted;
  for (const FitCase& c : fit_cases()) {
    if (!c.closed) continue;
    ASSERT_TRUE(fit_spline(c.points, std::nullopt, std::nullopt, true, fitted)) << c.name;
    const double end = spline_end(fitted.curve()), step = 1e-4 * end;
    EXPECT_LT(distance(at(fitted, 0), at(fitted, end)), 1e-12) << c.name;
    // Forward from 0 and backward from the end, as there is no curve beyond either. A curve that
    // merely returns to its first point could still have a corner there, which the slopes would
    // show.
    EXPECT_LT(distance(first_derivative(fitted, 0, step), first_derivative(fitted, end, -step)), 1e-2)
        << c.name;
    EXPECT_LT(distance(second_derivative(fitted, 0, step), second_derivative(fitted, end, -step)),
              2e-2 * (1 + length(second_derivative(fitted, 0, step))))
        << c.name;
  }
}

TEST(SplineFitting, PointsOnALineGiveTheLine) {
  // Each point is {1, 1, 1} plus a multiple of {1, 2, 0.5}, the multiples being 0, 0.5, 3 and 3.2,
  // so the spans are of very unequal length.
  const std::vector<Point3> points{{1, 1, 1}, {1.5, 2, 1.25}, {4, 7, 2.5}, {4.2, 7.4, 2.6}};
  FittedSpline fitted;
  ASSERT_TRUE(fit_spline(points, std::nullopt, std::nullopt, false, fitted));
  const Point3 direction = points.back() - points.front();
  const double end = spline_end(fitted.curve());
  for (int i = 0; i <= 500; ++i) {
    const Point3 p = at(fitted, end * i / 500);
    // This is the distance from the endless line through both end points; it does not tell whether
    // the curve runs back on itself.
    EXPECT_LT(length(cross(p - points.front(), direction)) / length(direction), 1e-12);
  }
}

TEST(SplineFitting, PointsOnACircleGiveTheCircleClosely) {
  // A closed C2 cubic through N points of a circle strays from it by about
  // 5/384 h^4 |f''''| per coordinate, h the chord and f'''' = 1 / r^3.
  const double radius = 10;
  // Doubling the count about halves the chord and so divides the bound by about 16: it falls from
  // about 0.019 at 12 points to about 0.000076 at 48. A fit of lower order might pass the first
  // but hardly the last.
  for (int count : {12, 24, 48}) {
    std::vector<Point3> points;
    for (int i = 0; i < count; ++i) {
      const double a = 2 * kPi * i / count;
      points.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    }
    FittedSpline fitted;
    ASSERT_TRUE(fit_spline(points, std::nullopt, std::nullopt, true, fitted));
    // The points are evenly spaced, so one chord stands for all, the closing one included.
    const double h = distance(points[0], points[1]);
    const double bound = 2 * 5.0 / 384 * std::pow(h, 4) / std::pow(radius, 3);
    const double end = spline_end(fitted.curve());
    double worst = 0;
    for (int i = 0; i <= 5000; ++i) {
      // The circle is centred on the origin, so the length of a point less the radius is its
      // error.
      worst = std::max(worst, std::fabs(length(at(fitted, end * i / 5000)) - radius));
    }
    EXPECT_LT(worst, bound) << count << " points";
  }
}

TEST(SplineFitting, UnusableFitPointsAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const FitCase cases[] = {
      {"none", {}, std::nullopt, std::nullopt, false},
      {"one point", {{1, 2, 3}}, std::nullopt, std::nullopt, false},
      {"one point twice", {{1, 2, 3}, {1, 2, 3}}, std::nullopt, std::nullopt, false},
      {"closed through two", {{0, 0, 0}, {1, 0, 0}}, std::nullopt, std::nullopt, true},
      {"point not a number", {{0, 0, 0}, {nan, 0, 0}, {2, 0, 0}}, std::nullopt, std::nullopt, false},
      {"point too far", {{0, 0, 0}, {inf, 0, 0}}, std::nullopt, std::nullopt, false},
      {"tangent not finite", {{0, 0, 0}, {1, 0, 0}}, Point3{inf, 0, 0}, std::nullopt, false},
  };
  for (const FitCase& c : cases) {
    FittedSpline fitted;
    // Stale knots are put in first, so that finding none afterwards shows that a refusal clears
    // them.
    fitted.knots.assign(3, 1.0);
    EXPECT_FALSE(fit_spline(c.points, c.start_tangent, c.end_tangent, c.closed, fitted)) << c.name;
    EXPECT_TRUE(fitted.knots.empty()) << c.name;
    EXPECT_TRUE(fitted.control_points.empty()) << c.name;
  }
}

}  // namespace
}  // namespace travo
