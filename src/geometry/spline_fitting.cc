// Chord-length C2 cubic interpolation through fit points, open or closed.
#include "geometry/spline_fitting.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace travo {
namespace {

// Points closer than this share of the extent count as one.
constexpr double kRepeatShare = 1e-12;

double extent(std::span<const Point3> points) {
  Point3 low = points[0], high = points[0];
  for (const Point3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return distance(low, high);
}

// Fills out.points with the distinct fit points and out.spans with the
// chord lengths between them (closed: also from the last back to the first).
void take_distinct_points(std::span<const Point3> fit_points, bool closed, FittedSpline& out) {
  const double least = kRepeatShare * extent(fit_points);
  out.points.clear();
  for (const Point3& p : fit_points) {
    if (out.points.empty() || distance(p, out.points.back()) > least) out.points.push_back(p);
  }
  if (closed && out.points.size() > 1 && distance(out.points.back(), out.points[0]) <= least) {
    out.points.pop_back();
  }
  out.spans.clear();
  const std::size_t count = out.points.size();
  const std::size_t spans = closed ? count : count - 1;
  for (std::size_t i = 0; i < spans; ++i) {
    out.spans.push_back(distance(out.points[i], out.points[(i + 1) % count]));
  }
}

// The chord direction from point i to the next (unit, as the parameter is
// chord length).
Point3 slope(const FittedSpline& s, std::size_t i) {
  const std::size_t next = (i + 1) % s.points.size();
  return (1 / s.spans[i]) * (s.points[next] - s.points[i]);
}

// Brings the tridiagonal matrix (lower, diagonal, upper; n rows) into the
// form solve_factored works on: diagonal[i] becomes the pivot and upper[i]
// the row's multiplier, as the Thomas algorithm eliminates downwards.
void factor_tridiagonal(FittedSpline& s, std::size_t n) {
  s.upper[0] /= s.diagonal[0];
  for (std::size_t i = 1; i < n; ++i) {
    s.diagonal[i] -= s.lower[i] * s.upper[i - 1];
    s.upper[i] /= s.diagonal[i];
  }
}

// Solves the factored system for the right side `x` in place.
template <typename T>
void solve_factored(const FittedSpline& s, std::size_t n, std::vector<T>& x) {
  x[0] = (1 / s.diagonal[0]) * x[0];
  for (std::size_t i = 1; i < n; ++i) x[i] = (1 / s.diagonal[i]) * (x[i] - s.lower[i] * x[i - 1]);
  for (std::size_t i = n - 1; i-- > 0;) x[i] = x[i] - s.upper[i] * x[i + 1];
}

// Sets row `row` of the system to the C2 condition at point i: the
// derivatives before, at and after it, weighted by the chord lengths
// `before` and `after` on either side.
void set_c2_row(FittedSpline& s, std::size_t row, double before, double after, const Point3& in,
                const Point3& out) {
  s.lower[row] = after;
  s.diagonal[row] = 2 * (before + after);
  s.upper[row] = before;
  s.right[row] = 3 * (after * in + before * out);
}

void resize_system(FittedSpline& s, std::size_t n) {
  s.lower.assign(n, 0);
  s.diagonal.assign(n, 0);
  s.upper.assign(n, 0);
  s.right.assign(n, Point3{});
}

// The derivative at an open end from the parabola through its three points:
// `near` and `far` are the chord slopes next to the end and beyond, `h0`
// and `h1` their lengths.
Point3 parabola_end_derivative(const Point3& near, const Point3& far, double h0, double h1) {
  return (1 / (h0 + h1)) * ((2 * h0 + h1) * near - h0 * far);
}

Point3 end_derivative(const FittedSpline& s, const std::optional<Point3>& tangent, bool at_start) {
  if (tangent && length(*tangent) > 0) return (1 / length(*tangent)) * *tangent;
  const std::size_t n = s.spans.size();
  if (n == 1) return slope(s, 0);
  if (at_start) return parabola_end_derivative(slope(s, 0), slope(s, 1), s.spans[0], s.spans[1]);
  return parabola_end_derivative(slope(s, n - 1), slope(s, n - 2), s.spans[n - 1], s.spans[n - 2]);
}

// Fills s.derivatives for an open curve: the two ends given, the inner
// ones from the C2 conditions.
void open_derivatives(FittedSpline& s, const std::optional<Point3>& start_tangent,
                      const std::optional<Point3>& end_tangent) {
  const std::size_t count = s.points.size(), inner = count - 2;
  s.derivatives.assign(count, Point3{});
  s.derivatives[0] = end_derivative(s, start_tangent, true);
  s.derivatives[count - 1] = end_derivative(s, end_tangent, false);
  if (inner == 0) return;
  resize_system(s, inner);
  for (std::size_t i = 1; i <= inner; ++i) {
    set_c2_row(s, i - 1, s.spans[i - 1], s.spans[i], slope(s, i - 1), slope(s, i));
  }
  s.right[0] = s.right[0] - s.lower[0] * s.derivatives[0];
  s.right[inner - 1] = s.right[inner - 1] - s.upper[inner - 1] * s.derivatives[count - 1];
  factor_tridiagonal(s, inner);
  solve_factored(s, inner, s.right);
  std::copy(s.right.begin(), s.right.end(), s.derivatives.begin() + 1);
}

// Fills s.derivatives for a closed curve: the C2 conditions all round, a
// cyclic system solved as a tridiagonal one plus a rank-one correction.
void closed_derivatives(FittedSpline& s) {
  const std::size_t n = s.points.size();
  resize_system(s, n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t previous = (i + n - 1) % n;
    set_c2_row(s, i, s.spans[previous], s.spans[i], slope(s, previous), slope(s, i));
  }
  const double top_right = s.lower[0], bottom_left = s.upper[n - 1];
  const double gamma = -s.diagonal[0];
  s.diagonal[0] -= gamma;
  s.diagonal[n - 1] -= bottom_left * top_right / gamma;
  s.corner.assign(n, 0);
  s.corner[0] = gamma;
  s.corner[n - 1] = bottom_left;
  factor_tridiagonal(s, n);
  solve_factored(s, n, s.right);
  solve_factored(s, n, s.corner);
  const Point3 numerator = s.right[0] + (top_right / gamma) * s.right[n - 1];
  const double denominator = 1 + s.corner[0] + top_right * s.corner[n - 1] / gamma;
  const Point3 factor = (1 / denominator) * numerator;
  s.derivatives.assign(n, Point3{});
  for (std::size_t i = 0; i < n; ++i) s.derivatives[i] = s.right[i] - s.corner[i] * factor;
}

// Writes the Hermite pieces from point to point as cubic Bezier pieces.
void write_bezier_pieces(FittedSpline& s) {
  const std::size_t count = s.points.size(), pieces = s.spans.size();
  s.control_points.assign(1, s.points[0]);
  s.knots.assign(4, 0.0);
  double u = 0;
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::size_t next = (i + 1) % count;
    const double third = s.spans[i] / 3;
    s.control_points.push_back(s.points[i] + third * s.derivatives[i]);
    s.control_points.push_back(s.points[next] - third * s.derivatives[next]);
    s.control_points.push_back(s.points[next]);
    u += s.spans[i];
    s.knots.insert(s.knots.end(), i + 1 == pieces ? 4 : 3, u);
  }
}

}  // namespace

bool fit_spline(std::span<const Point3> fit_points, const std::optional<Point3>& start_tangent,
                const std::optional<Point3>& end_tangent, bool closed, FittedSpline& out) {
  out.knots.clear();
  out.control_points.clear();
  if (fit_points.empty() ||
      !std::all_of(fit_points.begin(), fit_points.end(), [](const Point3& p) { return is_finite(p); })) {
    return false;
  }
  if ((start_tangent && !is_finite(*start_tangent)) || (end_tangent && !is_finite(*end_tangent))) {
    return false;
  }
  take_distinct_points(fit_points, closed, out);
  if (out.points.size() < (closed ? 3u : 2u)) return false;
  if (closed) {
    closed_derivatives(out);
  } else {
    open_derivatives(out, start_tangent, end_tangent);
  }
  write_bezier_pieces(out);
  return true;
}

}  // namespace travo
