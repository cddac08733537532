// Arcs through three points of a curve, measured against the curve.
#include "geometry/arc_fitting.h"

#include <algorithm>
#include <cmath>

namespace travo {
namespace {

// An arc whose sagitta is below this share of the tolerance is written
// straight (bulge 0) and checked as a chord.
constexpr double kStraightShare = 1e-3;

// The largest squared distance of the samples first, first + stride ...
// (short of the last) of `piece` from the chord of `arc`.
double chord_error(const PieceSamples& piece, const PieceArc& arc, int first, int stride) {
  const Point2 ab = arc.b - arc.a;
  const double squared = dot(ab, ab);
  const double inverse = squared > 0 ? 1 / squared : 0;
  double worst = 0, sum = 0;
  for (int k = first; k + 1 < kPieceSamples; k += stride) {
    const Point2 ap = piece[k] - arc.a;
    const double t = std::clamp(dot(ap, ab) * inverse, 0.0, 1.0);
    const Point2 off = ap - t * ab;
    const double d = dot(off, off);
    sum += d;
    worst = std::max(worst, d);
  }
  return std::isfinite(sum) ? std::sqrt(worst) : INFINITY;
}

// The largest distance of those samples from the circle of `arc`, from
// q = |d^2 - r^2| for a sample at distance d from the centre: its distance
// |d - r| is q / (d + r), at most q / (r + sqrt(r^2 - q)) on either side of
// the circle, and that grows with q. One square root.
double circle_error(const PieceSamples& piece, const PieceArc& arc, int first, int stride) {
  const double r2 = arc.radius * arc.radius;
  double worst = 0, sum = 0;
  for (int k = first; k + 1 < kPieceSamples; k += stride) {
    const Point2 cp = piece[k] - arc.centre;
    const double q = std::fabs(dot(cp, cp) - r2);
    sum += q;
    worst = std::max(worst, q);
  }
  if (!std::isfinite(sum)) return INFINITY;
  const double error = worst / (arc.radius + std::sqrt(std::max(0.0, r2 - worst)));
  return std::isnan(error) ? INFINITY : error;
}

}  // namespace

bool fit_piece_arc(const PieceSamples& piece, double tolerance, PieceArc& out) {
  out = PieceArc{};
  out.a = piece.front();
  out.b = piece.back();
  const Point2 m = piece[kPieceSamples / 2];
  if (!is_finite(out.a) || !is_finite(out.b) || !is_finite(m)) return false;
  const Point2 u = out.a - m, v = out.b - m;
  const double fold = std::sqrt(dot(u, u) * dot(v, v)) + dot(u, v);  // 0 when m lies between a and b
  const double bulge = fold == 0 ? 0 : -fold / cross(u, v);
  // Without an arc through the three (m beyond a and b on their line, or a
  // on b), the piece is measured against its chord.
  if (!std::isfinite(bulge)) return true;
  const Point2 chord = out.b - out.a;
  const double chord_length = std::sqrt(dot(chord, chord));
  if (std::fabs(bulge) * chord_length / 2 <= kStraightShare * tolerance) return true;
  if (std::fabs(bulge) > kMaxArcBulge) return false;
  const double offset = (1 - bulge * bulge) / (4 * bulge);  // centre off the chord's middle
  const double radius = chord_length * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  if (!std::isfinite(radius)) return true;
  out.bulge = bulge;
  out.centre = 0.5 * (out.a + out.b) + offset * Point2{-chord.y, chord.x};
  out.radius = radius;
  return true;
}

double piece_arc_distance(const PieceSamples& piece, const PieceArc& arc, int first, int stride) {
  return arc.bulge == 0 ? chord_error(piece, arc, first, stride) : circle_error(piece, arc, first, stride);
}

double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge) {
  PieceArc arc;
  bulge = 0;
  if (!fit_piece_arc(piece, tolerance, arc)) return INFINITY;
  bulge = arc.bulge;
  return piece_arc_distance(piece, arc, 1, 1);
}

}  // namespace travo
