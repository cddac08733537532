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

// De Boor's triangle on the control points of span k, level r taking the
// parameter `levels[r - 1]`: with every level at u, the curve's point at
// u; with others, the curve's blossom at those parameters.
WeightedPoint de_boor(const SplineCurve& curve, std::size_t k, const double* levels) {
  const std::size_t p = curve.degree;
  std::array<WeightedPoint, kMaxSplineDegree + 1> d;
  for (std::size_t j = 0; j <= p; ++j) d[j] = homogeneous(curve, j + k - p);
  for (std::size_t r = 1; r <= p; ++r) {
    const double u = levels[r - 1];
    for (std::size_t j = p; j >= r; --j) {
      const std::size_t i = j + k - p;
      const double alpha = (u - curve.knots[i]) / (curve.knots[i + p - r + 1] - curve.knots[i]);
      const double beta = 1 - alpha;
      d[j] = {beta * d[j - 1].x + alpha * d[j].x, beta * d[j - 1].y + alpha * d[j].y,
              beta * d[j - 1].z + alpha * d[j].z, beta * d[j - 1].w + alpha * d[j].w};
    }
  }
  return d[p];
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
  std::array<double, kMaxSplineDegree> levels;
  levels.fill(u);
  const WeightedPoint h = de_boor(curve, knot_span(curve, u), levels.data());
  return {h.x / h.w, h.y / h.w, h.z / h.w};
}

void span_bezier_points(const SplineCurve& curve, std::size_t k, std::span<WeightedPoint> out) {
  const std::size_t p = curve.degree;
  std::array<double, kMaxSplineDegree> levels;
  for (std::size_t i = 0; i <= p; ++i) {
    for (std::size_t r = 0; r < p; ++r) levels[r] = r < i ? curve.knots[k + 1] : curve.knots[k];
    out[i] = de_boor(curve, k, levels.data());
  }
}

}  // namespace travo
