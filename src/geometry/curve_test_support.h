// Measures for the curve tests, written apart from the flatteners they
// check: dense point chains of bulged polylines, chain distances, lengths.
#ifndef TRAVO_GEOMETRY_CURVE_TEST_SUPPORT_H_
#define TRAVO_GEOMETRY_CURVE_TEST_SUPPORT_H_

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/curve_math.h"

namespace travo::test {

// Distance from p to the nearest segment of `chain` (to its one point when
// it has one).
inline double distance_to_chain(const Point3& p, const std::vector<Point3>& chain) {
  if (chain.size() == 1) return distance(p, chain[0]);
  double nearest = INFINITY;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const Point3 ab = chain[i] - chain[i - 1];
    const double squared = dot(ab, ab);
    const double t = squared == 0 ? 0 : std::clamp(dot(p - chain[i - 1], ab) / squared, 0.0, 1.0);
    nearest = std::min(nearest, distance(p, chain[i - 1] + t * ab));
  }
  return nearest;
}

// The largest distance from a point of `from` to the chain `to`.
inline double farthest_from_chain(const std::vector<Point3>& from, const std::vector<Point3>& to) {
  double farthest = 0;
  for (const Point3& p : from) farthest = std::max(farthest, distance_to_chain(p, to));
  return farthest;
}

// `chain` with each segment cut into `steps` equal pieces.
inline std::vector<Point3> densified_chain(const std::vector<Point3>& chain, int steps) {
  std::vector<Point3> out;
  for (std::size_t i = 1; i < chain.size(); ++i) {
    for (int k = 0; k < steps; ++k) {
      out.push_back(chain[i - 1] + (double(k) / steps) * (chain[i] - chain[i - 1]));
    }
  }
  out.push_back(chain.back());
  return out;
}

// The larger of the two one-way distances between a dense chain along a
// true curve and a flattened chain, the flattened one cut finer so that the
// middles of its chords count too.
inline double chain_gap(const std::vector<Point3>& dense, const std::vector<Point3>& flattened) {
  return std::max(farthest_from_chain(dense, flattened),
                  farthest_from_chain(densified_chain(flattened, 8), dense));
}

inline double chain_length(const std::vector<Point3>& chain) {
  double total = 0;
  for (std::size_t i = 1; i < chain.size(); ++i) total += distance(chain[i - 1], chain[i]);
  return total;
}

// Points along the segment from a to b with `bulge`, `steps` pieces, a
// included and b left out, at height z. The arc's centre lies on the
// chord's left normal at (1 - bulge^2) / (4 bulge) chord lengths from its
// middle; the arc sweeps 4 atan(bulge).
inline void append_bulged_segment(const BulgeVertex& a, const BulgeVertex& b, double z, int steps,
                                  std::vector<Point3>& out) {
  const double cx = b.x - a.x, cy = b.y - a.y;
  if (a.bulge == 0) {
    for (int i = 0; i < steps; ++i) {
      const double s = double(i) / steps;
      out.push_back({a.x + s * cx, a.y + s * cy, z});
    }
    return;
  }
  const double offset = (1 - a.bulge * a.bulge) / (4 * a.bulge);
  const double centre_x = 0.5 * (a.x + b.x) - offset * cy;
  const double centre_y = 0.5 * (a.y + b.y) + offset * cx;
  const double radius = std::hypot(a.x - centre_x, a.y - centre_y);
  const double first = std::atan2(a.y - centre_y, a.x - centre_x);
  const double sweep = 4 * std::atan(a.bulge);
  for (int i = 0; i < steps; ++i) {
    const double angle = first + sweep * i / steps;
    out.push_back({centre_x + radius * std::cos(angle), centre_y + radius * std::sin(angle), z});
  }
}

// A dense chain along a bulged polyline at elevation z, ending on its last
// vertex, or on its first again when `closed`.
inline std::vector<Point3> dense_bulged_polyline(const std::vector<BulgeVertex>& vertices, bool closed,
                                                 double z, int steps) {
  std::vector<Point3> out;
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    append_bulged_segment(vertices[i], vertices[(i + 1) % vertices.size()], z, steps, out);
  }
  const BulgeVertex& last = closed ? vertices.front() : vertices.back();
  out.push_back({last.x, last.y, z});
  return out;
}

// Distance from p to the bulged segment from a to b: to the arc's circle
// when p lies in the arc's angular range seen from the centre, else to the
// nearer end.
inline double distance_to_bulged_segment(Point2 p, const BulgeVertex& a, const BulgeVertex& b) {
  const Point2 pa{a.x, a.y}, pb{b.x, b.y};
  if (a.bulge == 0) return distance_to_segment(p, pa, pb);
  const double cx = b.x - a.x, cy = b.y - a.y;
  const double offset = (1 - a.bulge * a.bulge) / (4 * a.bulge);
  const Point2 centre{0.5 * (a.x + b.x) - offset * cy, 0.5 * (a.y + b.y) + offset * cx};
  const double radius = distance(pa, centre);
  const double sweep = 4 * std::atan(std::fabs(a.bulge));
  const double turn = a.bulge > 0 ? 1 : -1;
  double from_a =
      turn * (std::atan2(p.y - centre.y, p.x - centre.x) - std::atan2(a.y - centre.y, a.x - centre.x));
  from_a = std::fmod(from_a, 2 * std::numbers::pi);
  if (from_a < 0) from_a += 2 * std::numbers::pi;
  if (from_a <= sweep) return std::fabs(distance(p, centre) - radius);
  return std::min(distance(p, pa), distance(p, pb));
}

// The largest distance from a point of `from` to the bulged polyline at
// elevation z, measured to its arcs exactly.
inline double farthest_from_bulged_polyline(const std::vector<Point3>& from,
                                            const std::vector<BulgeVertex>& vertices, bool closed, double z) {
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  double farthest = 0;
  for (const Point3& p : from) {
    double nearest = INFINITY;
    for (std::size_t i = 0; i < segments; ++i) {
      nearest = std::min(
          nearest, distance_to_bulged_segment({p.x, p.y}, vertices[i], vertices[(i + 1) % vertices.size()]));
    }
    farthest = std::max(farthest, std::hypot(nearest, p.z - z));
  }
  return farthest;
}

// The larger of the two one-way distances between a dense chain along a
// true curve and a bulged polyline at elevation z: from the chain to the
// polyline's arcs exactly, and from points along the arcs to the chain.
inline double bulged_gap(const std::vector<Point3>& dense, const std::vector<BulgeVertex>& vertices,
                         bool closed, double z) {
  return std::max(farthest_from_bulged_polyline(dense, vertices, closed, z),
                  farthest_from_chain(dense_bulged_polyline(vertices, closed, z, 16), dense));
}

// The length of a bulged polyline: chords, and r * |sweep| for arcs.
inline double bulged_polyline_length(const std::vector<BulgeVertex>& vertices, bool closed) {
  double total = 0;
  const std::size_t segments = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const BulgeVertex& a = vertices[i];
    const BulgeVertex& b = vertices[(i + 1) % vertices.size()];
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (a.bulge == 0) {
      total += chord;
      continue;
    }
    const double sweep = 4 * std::atan(std::fabs(a.bulge));
    total += sweep * chord / (2 * std::sin(sweep / 2));
  }
  return total;
}

// The point at u of the B-spline of `degree` (rational when `weights` is
// not empty), from its basis functions by the Cox-de Boor recurrence: the
// sum of N(i, degree)(u) w(i) P(i) over the sum of N(i, degree)(u) w(i). At
// the end of the drawn range the last span that is not empty holds u.
inline Point3 cox_de_boor_point(int degree, const std::vector<double>& knots,
                                const std::vector<Point3>& points, const std::vector<double>& weights,
                                double u) {
  const std::size_t count = points.size();
  std::vector<double> basis(knots.size() - 1, 0.0);
  std::size_t last = count - 1;
  while (knots[last] == knots[last + 1]) --last;
  for (std::size_t i = 0; i + 1 < knots.size(); ++i) {
    basis[i] = u >= knots[count] ? (i == last ? 1 : 0) : (knots[i] <= u && u < knots[i + 1]);
  }
  for (int p = 1; p <= degree; ++p) {
    for (std::size_t i = 0; i + p + 1 < knots.size(); ++i) {
      const double left_span = knots[i + p] - knots[i];
      const double right_span = knots[i + p + 1] - knots[i + 1];
      const double left = left_span == 0 ? 0 : (u - knots[i]) / left_span * basis[i];
      const double right = right_span == 0 ? 0 : (knots[i + p + 1] - u) / right_span * basis[i + 1];
      basis[i] = left + right;
    }
  }
  Point3 sum;
  double weight_sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double w = basis[i] * (weights.empty() ? 1 : weights[i]);
    sum = sum + w * points[i];
    weight_sum += w;
  }
  return (1 / weight_sum) * sum;
}

// A dense chain of about `total` points along a B-spline from
// knots[degree] to knots[count], by cox_de_boor_point: each knot span that
// is not empty cut into the same number of equal pieces (at least 16), so
// that short spans are sampled as finely as long ones.
inline std::vector<Point3> dense_spline(int degree, const std::vector<double>& knots,
                                        const std::vector<Point3>& points, const std::vector<double>& weights,
                                        int total) {
  int spans = 0;
  for (std::size_t k = degree; k < points.size(); ++k) spans += knots[k] < knots[k + 1];
  const int steps = std::max(16, total / std::max(spans, 1));
  std::vector<Point3> out;
  for (std::size_t k = degree; k < points.size(); ++k) {
    const double a = knots[k], b = knots[k + 1];
    if (!(a < b)) continue;
    for (int i = out.empty() ? 0 : 1; i <= steps; ++i) {
      const double u = i == steps ? b : a + (b - a) * i / steps;
      out.push_back(cox_de_boor_point(degree, knots, points, weights, u));
    }
  }
  return out;
}

}  // namespace travo::test

#endif  // TRAVO_GEOMETRY_CURVE_TEST_SUPPORT_H_
