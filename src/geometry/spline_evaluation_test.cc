// Tests of de Boor evaluation against the Cox-de Boor basis functions.
#include "geometry/spline_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/curve_test_support.h"

namespace travo {
namespace {

using test::cox_de_boor_point;

// A spline held in vectors, viewed as a SplineCurve.
struct SplineCase {
  const char* name;
  int degree;
  std::vector<double> knots;
  std::vector<Point3> points;
  std::vector<double> weights;

  // Spans into this object's vectors: the curve must not outlive the case it came from.
  SplineCurve curve() const { return {degree, knots, points, weights}; }
};

// The cosine of 45 degrees, which the circle test gives as weight to the control points at the
// corners of the square.
const double kHalfRoot2 = std::sqrt(0.5);

// The degrees reach each branch of span_bezier_points: 2 and 3 run the versions compiled for a
// fixed degree, 1 and 7 the one that reads the degree at run time.
std::vector<SplineCase> evaluation_cases() {
  return {
      {"clamped cubic, uneven knots",
       3,
       {0, 0, 0, 0, 0.1, 0.5, 0.6, 1, 1, 1, 1},
       {{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, -1, 1}, {7, 2, 0}, {9, 1, -1}},
       {}},
      {"unclamped uniform cubic",
       3,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {{0, 0, 0}, {2, 4, 0}, {4, 0, 0}, {6, 4, 0}, {8, 0, 0}, {10, 4, 0}},
       {}},
      {"rational quadratic, uneven weights",
       2,
       {0, 0, 0, 1, 2, 2, 2},
       {{0, 0, 0}, {1, 3, 0}, {4, 3, 2}, {5, 0, 0}},
       {1, 4, 0.25, 1}},
      {"linear", 1, {0, 0, 1, 3, 3}, {{0, 0, 0}, {1, 1, 1}, {4, 0, 0}}, {}},
      {"double interior knot, quadratic kink",
       2,
       {0, 0, 0, 1, 1, 2, 2, 2},
       {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 2, 0}, {4, 0, 0}},
       {}},
      {"degree 7 Bezier",
       7,
       {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1},
       {{0, 0, 0}, {1, 5, 0}, {2, -3, 1}, {3, 4, 0}, {4, 0, 2}, {5, 6, 0}, {6, -2, 0}, {7, 0, 0}},
       {}},
      {"knots away from zero",
       2,
       {10, 10, 10, 10.5, 13, 13, 13},
       {{1, 1, 1}, {2, 3, 1}, {5, 3, 1}, {6, 0, 1}},
       {2, 1, 1, 2}},
  };
}

TEST(SplineEvaluation, DeBoorAgreesWithTheBasisFunctions) {
  // The returned vector lives until the loop ends, so the views that c.curve() makes stay valid
  // through each pass.
  for (const SplineCase& c : evaluation_cases()) {
    const SplineCurve curve = c.curve();
    ASSERT_TRUE(spline_is_valid(curve)) << c.name;
    const double begin = spline_begin(curve), end = spline_end(curve);
    // Exact equality holds because both functions return a stored knot without arithmetic. For the
    // unclamped cubic these are knots[3] = 3 and knots[6] = 6, not the outermost knots 0 and 9.
    EXPECT_EQ(c.knots[c.degree], begin) << c.name;
    EXPECT_EQ(c.knots[c.points.size()], end) << c.name;
    for (int i = 0; i <= 1000; ++i) {
      // The last sample takes `end` itself, since the formula could round to a neighbouring value
      // and miss the case where spline_point must step back to the last span that is not empty.
      const double u = i == 1000 ? end : begin + (end - begin) * i / 1000;
      const Point3 expected = cox_de_boor_point(c.degree, c.knots, c.points, c.weights, u);
      // The bound grows with the distance from the origin, as rounding errors do; the added 1
      // keeps it above zero for points at the origin.
      EXPECT_LT(distance(expected, spline_point(curve, u)), 1e-12 * (1 + length(expected)))
          << c.name << " at " << u;
    }
  }
}

// The point at s in [0, 1] of a rational Bezier curve of homogeneous
// control points, from its Bernstein polynomials.
Point3 bernstein_point(const std::vector<WeightedPoint>& points, double s) {
  const int degree = static_cast<int>(points.size()) - 1;
  WeightedPoint sum{0, 0, 0, 0};
  for (int i = 0; i <= degree; ++i) {
    // tgamma(n + 1) is n factorial, so the quotient is the binomial coefficient: for degree 3 and
    // i = 1 it is 6 / (1 * 2) = 3. pow(0, 0) is 1, so s = 0 and s = 1 yield the first and last
    // points without a special case.
    const double b = std::tgamma(degree + 1) / (std::tgamma(i + 1) * std::tgamma(degree - i + 1)) *
                     std::pow(s, i) * std::pow(1 - s, degree - i);
    sum = {sum.x + b * points[i].x, sum.y + b * points[i].y, sum.z + b * points[i].z,
           sum.w + b * points[i].w};
  }
  // The weight is divided out only after summing; dividing each point first would draw a different
  // curve when the weights differ.
  return {sum.x / sum.w, sum.y / sum.w, sum.z / sum.w};
}

TEST(SplineEvaluation, EachKnotSpanIsTheBezierCurveOfItsPoints) {
  for (const SplineCase& c : evaluation_cases()) {
    const SplineCurve curve = c.curve();
    std::vector<WeightedPoint> bezier(c.degree + 1);
    for (std::size_t k = c.degree; k < c.points.size(); ++k) {
      const double a = c.knots[k], b = c.knots[k + 1];
      // span_bezier_points requires a span that is not empty, since its top level divides by the
      // span's length. With the double interior knot, k = 3 is the span from 1 to 1 and is
      // skipped.
      if (!(a < b)) continue;
      span_bezier_points(curve, k, bezier);
      for (int i = 0; i <= 50; ++i) {
        const double s = i / 50.0;
        const Point3 expected =
            cox_de_boor_point(c.degree, c.knots, c.points, c.weights, i == 50 ? b : a + s * (b - a));
        EXPECT_LT(distance(expected, bernstein_point(bezier, s)), 1e-11 * (1 + length(expected)))
            << c.name << ", span " << k << " at " << s;
      }
    }
  }
}

// The blossom of span k at `levels` (one parameter for each level, in
// order) by a whole de Boor triangle of its own.
WeightedPoint blossom_by_triangle(const SplineCase& c, std::size_t k, const std::vector<double>& levels) {
  // Written apart from the evaluation code on purpose of comparison: each level r takes its own
  // parameter levels[r - 1], where spline_point uses one u for all. With equal levels the result
  // is the curve's homogeneous point there.
  const std::size_t p = c.degree;
  std::vector<WeightedPoint> d(p + 1);
  for (std::size_t j = 0; j <= p; ++j) {
    const Point3& q = c.points[j + k - p];
    const double w = c.weights.empty() ? 1 : c.weights[j + k - p];
    d[j] = {q.x * w, q.y * w, q.z * w, w};
  }
  for (std::size_t r = 1; r <= p; ++r) {
    // Runs downwards because d[j] needs d[j - 1] from the level before; going upwards would
    // already have overwritten it.
    for (std::size_t j = p; j >= r; --j) {
      const std::size_t i = j + k - p;
      // Here i <= k and i + p - r + 1 >= k + 1, so the divisor is at least the length of span k
      // and cannot be zero when that span is not empty.
      const double alpha = (levels[r - 1] - c.knots[i]) / (c.knots[i + p - r + 1] - c.knots[i]);
      const double beta = 1 - alpha;
      // The products and sums follow the order used by blend in the evaluation code. An
      // algebraically equal form could round differently and fail the exact comparison.
      d[j] = {beta * d[j - 1].x + alpha * d[j].x, beta * d[j - 1].y + alpha * d[j].y,
              beta * d[j - 1].z + alpha * d[j].z, beta * d[j - 1].w + alpha * d[j].w};
    }
  }
  return d[p];
}

// span_bezier_points shares the levels its points have in common; each
// point must still be, to the bit, the blossom its own triangle gives.
TEST(SplineEvaluation, BezierPointsAreTheirBlossomsToTheBit) {
  for (const SplineCase& c : evaluation_cases()) {
    const SplineCurve curve = c.curve();
    std::vector<WeightedPoint> bezier(c.degree + 1);
    for (std::size_t k = c.degree; k < c.points.size(); ++k) {
      if (!(c.knots[k] < c.knots[k + 1])) continue;
      span_bezier_points(curve, k, bezier);
      for (int i = 0; i <= c.degree; ++i) {
        std::vector<double> levels(c.degree, c.knots[k]);
        // The copies of knots[k + 1] come first: for degree 3 and i = 1 the levels are end, begin,
        // begin. A blossom does not depend on the order of its arguments, but its rounding does,
        // and span_bezier_points climbs the levels at the end knot first.
        std::fill(levels.begin(), levels.begin() + i, c.knots[k + 1]);
        const WeightedPoint expected = blossom_by_triangle(c, k, levels);
        EXPECT_EQ(expected.x, bezier[i].x) << c.name << ", span " << k << ", point " << i;
        EXPECT_EQ(expected.y, bezier[i].y) << c.name << ", span " << k << ", point " << i;
        EXPECT_EQ(expected.z, bezier[i].z) << c.name << ", span " << k << ", point " << i;
        EXPECT_EQ(expected.w, bezier[i].w) << c.name << ", span " << k << ", point " << i;
      }
    }
  }
}

TEST(SplineEvaluation, ClampedEndsLieOnTheEndControlPoints) {
  for (const SplineCase& c : evaluation_cases()) {
    const SplineCurve curve = c.curve();
    // Looking at the start is enough, as each case clamped there is clamped at its end too.
    if (c.knots.front() != c.knots[c.degree]) continue;  // unclamped
    EXPECT_LT(distance(c.points.front(), spline_point(curve, spline_begin(curve))), 1e-14) << c.name;
    EXPECT_LT(distance(c.points.back(), spline_point(curve, spline_end(curve))), 1e-14) << c.name;
  }
}

TEST(SplineEvaluation, RationalQuadraticDrawsAnExactCircle) {
  // The usual nine-point NURBS circle of radius 2 about (1, 1, 3).
  const double w = kHalfRoot2;
  // Each inner knot is doubled, which splits the degree 2 curve into four quarter circles meeting
  // on the control points of weight 1.
  const std::vector<double> knots{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1};
  const std::vector<Point3> points{{3, 1, 3},   {3, 3, 3},  {1, 3, 3},  {-1, 3, 3}, {-1, 1, 3},
                                   {-1, -1, 3}, {1, -1, 3}, {3, -1, 3}, {3, 1, 3}};
  const std::vector<double> weights{1, w, 1, w, 1, w, 1, w, 1};
  const SplineCurve curve{2, knots, points, weights};
  ASSERT_TRUE(spline_is_valid(curve));
  for (int i = 0; i <= 400; ++i) {
    const Point3 p = spline_point(curve, i / 400.0);
    // The weights are what makes this hold. At u = 0.125 they give x = y = 1 + 1.41421, at
    // distance 2 from the centre; with all weights 1 the point would be (2.5, 2.5), at distance
    // 2.12.
    EXPECT_NEAR(2, distance(p, {1, 1, 3}), 1e-13) << "at " << i / 400.0;
    EXPECT_NEAR(3, p.z, 1e-14);
  }
}

TEST(SplineEvaluation, PeriodicSplineWithWrappedPointsCloses) {
  // A closed uniform cubic: its first three control points repeat at the end.
  const std::vector<double> knots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // The drawn range is 3 to 7. Its start blends points 0 to 2 and its end points 4 to 6, which are
  // equal, in shares of 1/6, 4/6 and 1/6: both give (3.33, 0.67).
  const std::vector<Point3> points{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                   {0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
  const SplineCurve curve{3, knots, points, {}};
  ASSERT_TRUE(spline_is_valid(curve));
  EXPECT_LT(distance(spline_point(curve, spline_begin(curve)), spline_point(curve, spline_end(curve))),
            1e-13);
  // Parameters outside the drawn range are brought into it.
  EXPECT_LT(distance(spline_point(curve, -5), spline_point(curve, spline_begin(curve))), 1e-15);
  EXPECT_LT(distance(spline_point(curve, 50), spline_point(curve, spline_end(curve))), 1e-15);
}

TEST(SplineEvaluation, MalformedSplinesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Point3> four{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  const std::vector<double> clamped{0, 0, 0, 0, 1, 1, 1, 1};
  const std::vector<double> no_weights;
  const std::vector<Point3> three(four.begin(), four.begin() + 3);
  const std::vector<double> too_many{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  const std::vector<double> too_few{0, 0, 0, 1, 1, 1, 1};
  // The drop to 0.5 comes after knots[4], so the range from knots[3] to knots[4] still looks right
  // and only the check of the order can refuse it.
  const std::vector<double> decreasing{0, 0, 0, 0, 1, 1, 0.5, 1};
  // Comparisons with NaN are false, so looking for a decrease would not notice this knot.
  const std::vector<double> not_a_number{0, 0, 0, 0, nan, 1, 1, 1};
  // The count and the order are right, but knots[3] equals knots[4], which leaves nothing to draw.
  const std::vector<double> one_value{1, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<Point3> bad_point{{0, 0, 0}, {nan, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  const std::vector<double> zero_weight{1, 0, 1, 1};
  const std::vector<double> negative_weight{1, -1, 1, 1};
  const std::vector<double> three_weights{1, 1, 1};
  // Five knots are the right count for four points at degree 0, so the degree alone is at fault.
  const std::vector<double> degree_zero_knots{0, 1, 2, 3, 4};
  struct Refused {
    const char* name;
    // Only a view, so the vectors above must stay alive, under their names, until the loop has
    // run.
    SplineCurve curve;
  };
  const Refused cases[] = {
      {"degree 0", {0, degree_zero_knots, four, no_weights}},
      {"degree too high", {kMaxSplineDegree + 1, clamped, four, no_weights}},
      {"too few control points", {3, clamped, three, no_weights}},
      {"knot vector too long", {3, too_many, four, no_weights}},
      {"knot vector too short", {3, too_few, four, no_weights}},
      {"knots decreasing", {3, decreasing, four, no_weights}},
      {"knot not a number", {3, not_a_number, four, no_weights}},
      {"empty range", {3, one_value, four, no_weights}},
      {"control point not a number", {3, clamped, bad_point, no_weights}},
      {"zero weight", {3, clamped, four, zero_weight}},
      {"negative weight", {3, clamped, four, negative_weight}},
      {"weight count", {3, clamped, four, three_weights}},
  };
  for (const Refused& c : cases) EXPECT_FALSE(spline_is_valid(c.curve)) << c.name;
  // The unaltered curve passes, which shows that the refusals do not come from the vectors the
  // cases share.
  EXPECT_TRUE(spline_is_valid({3, clamped, four, no_weights}));
}

}  // namespace
}  // namespace travo
