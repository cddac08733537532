// Adaptive flattening of splines into points, span by span.
#include "geometry/spline_flattening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/adaptive_subdivision.h"
#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

// A tolerance that asks for more than kMaxCurvePoints points is multiplied
// by 4 up to this many times; the last try takes every piece unchecked.
constexpr int kRelaxations = 12;
// Points whose Z stays within this share of the tolerance lie flat.
constexpr double kFlatShare = 1e-3;
// Ends of a spline not flagged closed meet when this share of its extent apart.
constexpr double kMeetingShare = 1e-12;

enum class Attempt { kDone, kTooManyPoints, kOverflow };

// The control polygon of a Bezier piece of a spline, in homogeneous form.
using BezierPolygon = std::array<WeightedPoint, kMaxSplineDegree + 1>;

Point3 projected(const WeightedPoint& p) { return {p.x / p.w, p.y / p.w, p.z / p.w}; }

// The point in space of a homogeneous control point: without weights the
// coordinates are the point's own (w stays 1 but for rounding).
Point3 in_space(const WeightedPoint& p, bool rational) {
  return rational ? projected(p) : Point3{p.x, p.y, p.z};
}

WeightedPoint halfway(const WeightedPoint& a, const WeightedPoint& b) {
  return {0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z), 0.5 * (a.w + b.w)};
}

// Splits the piece `whole` at its middle parameter by de Casteljau's
// algorithm: `whole` keeps the first half, `second` receives the second.
void split_in_halves(BezierPolygon& whole, BezierPolygon& second, std::size_t degree) {
  second[degree] = whole[degree];
  for (std::size_t r = 1; r <= degree; ++r) {
    for (std::size_t j = degree; j >= r; --j) whole[j] = halfway(whole[j - 1], whole[j]);
    second[degree - r] = whole[degree];
  }
}

enum class Flatness { kFlat, kCurved, kOverflow };

// Whether the piece keeps within `tolerance` of its chord, by an upper
// bound of how far it strays. The curve lies in the hull of its control
// points (weights are positive), and the distance to a segment, being
// convex, peaks on a corner of the hull. With no weights and every control
// point beside the chord, the curve's offset from the chord is the control
// points' offsets weighted by Bernstein polynomials whose inner sum is at
// most 1 - 2^(1 - degree). kOverflow when a control point is not finite.
Flatness piece_flatness(const BezierPolygon& polygon, std::size_t degree, bool rational, double tolerance) {
  const Point3 a = in_space(polygon[0], rational), b = in_space(polygon[degree], rational);
  if (!is_finite(a) || !is_finite(b)) return Flatness::kOverflow;
  const Point3 chord = b - a;
  const double squared = dot(chord, chord);
  double hull = 0, offset = 0;  // squared distances
  bool beside = squared > 0;
  for (std::size_t i = 1; i < degree; ++i) {
    const Point3 p = in_space(polygon[i], rational);
    if (!is_finite(p)) return Flatness::kOverflow;
    const Point3 d = p - a;
    const double along = squared > 0 ? dot(d, chord) / squared : 0;
    const Point3 to_segment = d - std::clamp(along, 0.0, 1.0) * chord;
    const Point3 to_line = d - along * chord;
    hull = std::max(hull, dot(to_segment, to_segment));
    offset = std::max(offset, dot(to_line, to_line));
    beside = beside && along >= 0 && along <= 1;
  }
  const double share = 1 - std::ldexp(1.0, 1 - static_cast<int>(degree));
  const double bound = rational || !beside ? hull : share * share * offset;
  return bound <= tolerance * tolerance ? Flatness::kFlat : Flatness::kCurved;
}

// The pieces of a span still to draw, the next one last.
using PendingPieces = std::array<BezierPolygon, kMaxSubdivisionDepth + 1>;

// Appends the points of knot span k after its first one, halving its
// Bezier pieces until piece_flatness finds them flat (or a piece is
// kMaxSubdivisionDepth halvings deep).
Attempt flatten_span(const SplineCurve& curve, std::size_t k, double tolerance, PendingPieces& pending,
                     std::vector<Point3>& out) {
  const std::size_t degree = curve.degree;
  const bool rational = !curve.weights.empty();
  span_bezier_points(curve, k, pending[0]);
  if (out.empty()) out.push_back(in_space(pending[0][0], rational));
  std::size_t count = 1;
  while (count > 0) {
    BezierPolygon& piece = pending[count - 1];
    const Flatness flatness = piece_flatness(piece, degree, rational, tolerance);
    if (flatness == Flatness::kOverflow) return Attempt::kOverflow;
    if (count <= static_cast<std::size_t>(kMaxSubdivisionDepth) && flatness == Flatness::kCurved) {
      std::copy_n(piece.begin(), degree + 1, pending[count].begin());
      split_in_halves(pending[count], piece, degree);  // the first half on top
      ++count;
      continue;
    }
    if (out.size() == kMaxCurvePoints) return Attempt::kTooManyPoints;
    out.push_back(in_space(piece[degree], rational));
    --count;
  }
  return Attempt::kDone;
}

// The number of knot spans of the drawn range that are not empty.
std::size_t span_count(const SplineCurve& curve) {
  std::size_t count = 0;
  for (std::size_t k = curve.degree; k < curve.control_points.size(); ++k) {
    if (curve.knots[k] < curve.knots[k + 1]) ++count;
  }
  return count;
}

// Points at kMaxCurvePoints evenly spaced parameters, for a curve of more
// knot spans than points allowed.
Attempt sample_evenly(const SplineCurve& curve, std::vector<Point3>& out) {
  const double begin = spline_begin(curve), end = spline_end(curve);
  const std::size_t last = kMaxCurvePoints - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    const double u = i == last ? end : begin + (end - begin) * double(i) / double(last);
    out.push_back(spline_point(curve, u));
    if (!is_finite(out.back())) return Attempt::kOverflow;
  }
  return Attempt::kDone;
}

// One try of flatten_spline_curve at `tolerance`.
Attempt try_spline(const SplineCurve& curve, double tolerance, std::vector<Point3>& out) {
  out.clear();
  PendingPieces pending;
  for (std::size_t k = curve.degree; k < curve.control_points.size(); ++k) {
    if (!(curve.knots[k] < curve.knots[k + 1])) continue;
    const Attempt attempt = flatten_span(curve, k, tolerance, pending, out);
    if (attempt != Attempt::kDone) return attempt;
  }
  return Attempt::kDone;
}

// Whether every point lies within `allowance` of the first one's Z.
bool lie_flat(std::span<const Point3> points, double allowance) {
  return std::all_of(points.begin(), points.end(),
                     [&](const Point3& p) { return std::fabs(p.z - points[0].z) <= allowance; });
}

}  // namespace

double points_extent(std::span<const Point3> points) {
  if (points.empty()) return 0;
  Point3 low = points[0], high = points[0];
  for (const Point3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  return distance(low, high);
}

bool flatten_spline_curve(const SplineCurve& curve, double tolerance, std::vector<Point3>& out) {
  out.clear();
  if (!spline_is_valid(curve) || !(tolerance > 0) || !std::isfinite(tolerance)) return false;
  if (!std::isfinite(points_extent(curve.control_points))) return false;
  Attempt attempt;
  if (span_count(curve) >= kMaxCurvePoints) {
    attempt = sample_evenly(curve, out);
  } else {
    for (int relaxed = 0; (attempt = try_spline(curve, tolerance, out)) == Attempt::kTooManyPoints;
         ++relaxed) {
      tolerance = relaxed < kRelaxations ? 4 * tolerance : INFINITY;
    }
  }
  if (attempt == Attempt::kDone) return true;
  out.clear();
  return false;
}

bool set_up_spline(const SplineEntity& spline, double tolerance, FittedSpline& work, SplineSetup& out) {
  out.closed_flag = (spline.flags & kSplineClosed) != 0;
  const bool by_control_points = !spline.control_points.empty();
  if (!by_control_points &&
      !fit_spline(spline.fit_points, spline.start_tangent, spline.end_tangent, out.closed_flag, work)) {
    return false;
  }
  out.curve = by_control_points
                  ? SplineCurve{spline.degree, spline.knots, spline.control_points, spline.weights}
                  : work.curve();
  out.defining = by_control_points ? spline.control_points : spline.fit_points;
  out.extent = points_extent(out.defining);
  out.tolerance = chord_tolerance_for(tolerance, out.extent);
  if (out.tolerance < 0) return false;
  out.in_xy_plane = lie_flat(out.defining, kFlatShare * out.tolerance);
  out.elevation = out.defining[0].z;
  return true;
}

bool spline_ends_meet(const SplineSetup& setup, double gap) {
  return gap <= (setup.closed_flag ? setup.tolerance : kMeetingShare * setup.extent);
}

bool flatten_spline(const SplineEntity& spline, double tolerance, FittedSpline& work, SplinePolyline& out) {
  out.points.clear();
  out.closed = false;
  out.in_xy_plane = false;
  SplineSetup setup;
  if (!set_up_spline(spline, tolerance, work, setup) ||
      !flatten_spline_curve(setup.curve, setup.tolerance, out.points)) {
    return false;
  }
  out.closed = spline_ends_meet(setup, distance(out.points.front(), out.points.back()));
  if (out.closed) out.points.back() = out.points.front();
  out.in_xy_plane = setup.in_xy_plane;
  out.elevation = setup.elevation;
  return true;
}

}  // namespace travo
