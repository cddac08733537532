// Arcs through three points of a curve, measured against the curve.
#include "geometry/arc_fitting.h"

namespace travo {
namespace {

// An arc whose sagitta is below this share of the tolerance is written
// straight (bulge 0) and checked as a chord.
constexpr double kStraightShare = 1e-3;

// The circular arc from a through m to b, or the chord from a to b when
// the arc is that flat.
struct ArcThrough {
  Point2 a, b;
  double bulge = 0;
  Point2 centre;
  double radius = 0;
};

// Fills `out` with the arc from a through m to b. Returns false when there
// is none: m beyond a and b on their line, or a on b.
bool fit_arc(Point2 a, Point2 m, Point2 b, double tolerance, ArcThrough& out) {
  const Point2 u = a - m, v = b - m;
  const double fold = length(u) * length(v) + dot(u, v);  // 0 when m lies between a and b
  const double bulge = fold == 0 ? 0 : -fold / cross(u, v);
  if (!std::isfinite(bulge)) return false;
  const Point2 chord = b - a;
  const double chord_length = length(chord);
  out.a = a;
  out.b = b;
  out.bulge = std::fabs(bulge) * chord_length / 2 <= kStraightShare * tolerance ? 0 : bulge;
  if (out.bulge == 0) return true;
  const double offset = (1 - bulge * bulge) / (4 * bulge);  // centre off the chord's middle
  out.centre = 0.5 * (a + b) + offset * Point2{-chord.y, chord.x};
  out.radius = chord_length * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  return std::isfinite(out.radius);
}

double distance_to_arc(const ArcThrough& arc, Point2 p) {
  if (arc.bulge == 0) return distance_to_segment(p, arc.a, arc.b);
  return std::fabs(distance(p, arc.centre) - arc.radius);
}

}  // namespace

double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge) {
  bulge = 0;
  for (const Point2& p : piece) {
    if (!is_finite(p)) return INFINITY;
  }
  ArcThrough arc;
  const Point2 a = piece.front(), b = piece.back();
  if (!fit_arc(a, piece[kPieceSamples / 2], b, tolerance, arc)) {
    arc = ArcThrough{a, b, 0, {}, 0};
  } else if (std::fabs(arc.bulge) > kMaxArcBulge) {
    return INFINITY;
  }
  bulge = arc.bulge;
  double error = 0;
  for (int k = 1; k + 1 < kPieceSamples; ++k) error = std::max(error, distance_to_arc(arc, piece[k]));
  return std::isnan(error) ? INFINITY : error;
}

}  // namespace travo
