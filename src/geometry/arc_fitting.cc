// Arcs through three points of a curve, measured against the curve.
#include "geometry/arc_fitting.h"

#include <algorithm>
#include <cmath>

namespace travo {
namespace {

// An arc whose sagitta is below this share of the tolerance is written
// straight (bulge 0) and checked as a chord.
constexpr double kStraightShare = 1e-3;

// Whether the three points are finite: x - x is 0 for a finite x and not a
// number for any other, so the sum of those of every coordinate is 0 just
// when all are finite.
bool all_finite(Point2 a, Point2 b, Point2 c) {
  const Lanes2 la = lanes_of(a), lb = lanes_of(b), lc = lanes_of(c);
  const Lanes2 zero = (la - la) + (lb - lb) + (lc - lc);
  return zero[0] == 0 && zero[1] == 0;
}

}  // namespace

bool fit_piece_arc(const PieceSamples& piece, double tolerance, PieceArc& out) {
  out = PieceArc{piece.front(), piece.back(), 0, {}, 0};  // the chord until an arc is found
  const Point2 m = piece[kPieceSamples / 2];
  if (!all_finite(out.a, out.b, m)) return false;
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
  return arc.bulge == 0 ? arc_chord_error(piece, arc, first, stride)
                        : arc_circle_error(piece, arc, first, stride);
}

double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge) {
  PieceArc arc;
  bulge = 0;
  if (!fit_piece_arc(piece, tolerance, arc)) return INFINITY;
  bulge = arc.bulge;
  return piece_arc_distance(piece, arc, 1, 1);
}

}  // namespace travo
