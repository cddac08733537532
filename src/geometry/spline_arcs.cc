// Arcs along the knot spans of a flat spline.
#include "geometry/spline_arcs.h"

#include <cmath>
#include <cstddef>

#include "geometry/bezier_piece.h"
#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

// A tolerance that asks for more than kMaxCurvePoints vertices is
// multiplied by 4 up to this many times; the last try takes every arc
// unchecked.
constexpr int kRelaxations = 12;

// Counts the knot spans that have width; a repeated knot makes an empty span, which holds no piece
// of the curve.
std::size_t span_count(const SplineCurve& curve) {
  std::size_t count = 0;
  for (std::size_t k = curve.degree; k < curve.control_points.size(); ++k) {
    if (curve.knots[k] < curve.knots[k + 1]) ++count;
  }
  return count;
}

// Only kTooManyVertices leads to another try with a looser tolerance; kOverflow ends the work.
enum class Attempt { kDone, kTooManyVertices, kOverflow };

// One try of flatten_spline_curve_xy at `tolerance`.
Attempt try_spline_arcs(const SplineCurve& curve, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  const std::size_t degree = curve.degree;
  const bool rational = !curve.weights.empty();
  BezierPolygon polygon;
  PiecePolynomials polynomials;
  const auto sample = [&](double t, double width, int first, int stride, PieceSamples& piece) {
    return polynomials.sample(t, width, first, stride, piece);
  };
  double width = 1;  // the width of the arc before, a first guess for the next
  Point2 last;
  for (std::size_t k = degree; k < curve.control_points.size(); ++k) {
    if (!(curve.knots[k] < curve.knots[k + 1])) continue;
    span_bezier_points(curve, k, polygon);
    to_polynomials(polygon, degree, rational, polynomials);
    // One place is held back for the end point added after the last span.
    const std::size_t room = kMaxCurvePoints - 1;
    if (!fit_arcs(0.0, 1.0, 1.0, tolerance, room, sample, width, out)) {
      // A list filled up to room means the vertex limit stopped the fit; other failures count as
      // overflow.
      return out.size() == room ? Attempt::kTooManyVertices : Attempt::kOverflow;
    }
    last = end_point(polygon[degree], rational);
  }
  // Only the last span's end is still held here. It gets bulge 0 because no arc leaves it.
  if (!is_finite(last)) return Attempt::kOverflow;
  out.push_back({last.x, last.y, 0});
  return Attempt::kDone;
}

}  // namespace

bool flatten_spline_curve_xy(const SplineCurve& curve, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  // Written as a negated comparison so that a NaN tolerance is refused as well.
  if (!spline_is_valid(curve) || !(tolerance > 0) || !std::isfinite(tolerance)) return false;
  if (!std::isfinite(points_extent(curve.control_points))) return false;
  // Each span needs a vertex and the end point one more, so this many spans could not fit at any
  // tolerance.
  if (span_count(curve) >= kMaxCurvePoints) return false;
  Attempt attempt;
  for (int relaxed = 0; (attempt = try_spline_arcs(curve, tolerance, out)) == Attempt::kTooManyVertices;
       ++relaxed) {
    // Twelve steps loosen the tolerance by 4^12, about 16.8 million times, before the infinite
    // one.
    tolerance = relaxed < kRelaxations ? 4 * tolerance : INFINITY;
  }
  if (attempt == Attempt::kDone) return true;
  out.clear();
  return false;
}

bool flatten_spline_xy(const SplineEntity& spline, double tolerance, FittedSpline& work, BulgePolyline& out) {
  out.vertices.clear();
  out.closed = false;
  SplineSetup setup;
  // The order matters: setup is read only once set_up_spline has succeeded.
  if (!set_up_spline(spline, tolerance, work, setup) || !setup.in_xy_plane ||
      !flatten_spline_curve_xy(setup.curve, setup.tolerance, out.vertices)) {
    return false;
  }
  const BulgeVertex& first = out.vertices.front();
  const BulgeVertex& last = out.vertices.back();
  out.closed =
      out.vertices.size() > 2 && spline_ends_meet(setup, std::hypot(last.x - first.x, last.y - first.y));
  // A closed polyline joins its last vertex to its first, so the repeated end goes. The vertex
  // before it keeps the bulge of the closing arc.
  if (out.closed) out.vertices.pop_back();
  out.elevation = setup.elevation;
  return true;
}

}  // namespace travo
