// De Boor's algorithm on homogeneous control points.
#include "geometry/spline_evaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace travo {
namespace {

bool knots_are_valid(const SplineCurve& curve) {
  const std::span<const double> knots = curve.knots;
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i])) return false;
    if (i > 0 && knots[i] < knots[i - 1]) return false;
  }
  return knots[curve.degree] < knots[curve.control_points.size()];
}

bool weights_are_valid(const SplineCurve& curve) {
  if (curve.weights.empty()) return true;
  if (curve.weights.size() != curve.control_points.size()) return false;
  return std::all_of(curve.weights.begin(), curve.weights.end(),
                     [](double w) { return std::isfinite(w) && w > 0; });
}

// The index k of the knot span [knots[k], knots[k+1]) that holds u, with
// degree <= k < control points and the span not empty.
std::size_t knot_span(const SplineCurve& curve, double u) {
  const std::size_t p = curve.degree, n = curve.control_points.size() - 1;
  const auto first = curve.knots.begin();
  std::size_t k = std::upper_bound(first + p + 1, first + n + 1, u) - first - 1;
  while (k > p && curve.knots[k] == curve.knots[k + 1]) --k;
  return k;
}

WeightedPoint homogeneous(const SplineCurve& curve, std::size_t i) {
  const Point3& p = curve.control_points[i];
  const double w = curve.weights.empty() ? 1 : curve.weights[i];
  return {p.x * w, p.y * w, p.z * w, w};
}

// De Boor's triangle on a span of a curve of degree p: d[0] to d[p].
using DeBoorTriangle = std::array<WeightedPoint, kMaxSplineDegree + 1>;

// Puts the control points of span k, in homogeneous form, at the foot of
// the triangle.
void load_span_points(const SplineCurve& curve, std::size_t p, std::size_t k, DeBoorTriangle& d) {
  for (std::size_t j = 0; j <= p; ++j) d[j] = homogeneous(curve, j + k - p);
}

// (1 - alpha) a + alpha b, each coordinate alone; x with y and z with w
// side by side in registers, each lane the same operations.
inline WeightedPoint blend(const WeightedPoint& a, const WeightedPoint& b, double alpha) {
  const Lanes2 beta = lanes_of(1 - alpha), along = lanes_of(alpha);
  const Lanes2 xy = beta * Lanes2{a.x, a.y} + along * Lanes2{b.x, b.y};
  const Lanes2 zw = beta * Lanes2{a.z, a.w} + along * Lanes2{b.z, b.w};
  return {xy[0], xy[1], zw[0], zw[1]};
}

// Level r (1 to degree p) of de Boor's triangle on span k at parameter u:
// d[r] to d[p] made from level r - 1 (d[r - 1] to d[p]).
inline void de_boor_level(const SplineCurve& curve, std::size_t p, std::size_t k, std::size_t r, double u,
                          DeBoorTriangle& d) {
  for (std::size_t j = p; j >= r; --j) {
    const std::size_t i = j + k - p;
    const double alpha = (u - curve.knots[i]) / (curve.knots[i + p - r + 1] - curve.knots[i]);
    d[j] = blend(d[j - 1], d[j], alpha);
  }
}

// span_bezier_points for degree N (0: the curve's, not known when
// compiling). out[i] is the triangle's top after i levels at knots[k+1]
// and the rest at knots[k]. The levels at knots[k+1] are shared: `ends`
// climbs them one at a time, and each out[i] finishes a copy of it at
// knots[k].
template <std::size_t N>
void span_bezier_points_of_degree(const SplineCurve& curve, std::size_t k, std::span<WeightedPoint> out) {
  const std::size_t p = N == 0 ? static_cast<std::size_t>(curve.degree) : N;
  const double begin = curve.knots[k], end = curve.knots[k + 1];
  DeBoorTriangle ends, d;
  load_span_points(curve, p, k, ends);
  for (std::size_t i = 0; i <= p; ++i) {
    if (i > 0) de_boor_level(curve, p, k, i, end, ends);
    std::copy(ends.begin() + i, ends.begin() + p + 1, d.begin() + i);
    for (std::size_t r = i + 1; r <= p; ++r) de_boor_level(curve, p, k, r, begin, d);
    out[i] = d[p];
  }
}

}  // namespace

bool spline_is_valid(const SplineCurve& curve) {
  if (curve.degree < 1 || curve.degree > kMaxSplineDegree) return false;
  const std::size_t count = curve.control_points.size();
  if (count < static_cast<std::size_t>(curve.degree) + 1) return false;
  if (curve.knots.size() != count + curve.degree + 1) return false;
  if (!std::all_of(curve.control_points.begin(), curve.control_points.end(),
                   [](const Point3& p) { return is_finite(p); })) {
    return false;
  }
  return knots_are_valid(curve) && weights_are_valid(curve);
}

double spline_begin(const SplineCurve& curve) { return curve.knots[curve.degree]; }

double spline_end(const SplineCurve& curve) { return curve.knots[curve.control_points.size()]; }

Point3 spline_point(const SplineCurve& curve, double u) {
  u = std::clamp(u, spline_begin(curve), spline_end(curve));
  const std::size_t k = knot_span(curve, u);
  const std::size_t p = curve.degree;
  DeBoorTriangle d;
  load_span_points(curve, p, k, d);
  for (std::size_t r = 1; r <= p; ++r) de_boor_level(curve, p, k, r, u, d);
  const WeightedPoint& h = d[p];
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

void span_bezier_points(const SplineCurve& curve, std::size_t k, std::span<WeightedPoint> out) {
  switch (curve.degree) {
    case 2: return span_bezier_points_of_degree<2>(curve, k, out);
    case 3: return span_bezier_points_of_degree<3>(curve, k, out);
    default: return span_bezier_points_of_degree<0>(curve, k, out);
  }
}

}  // namespace travo
