// Arcs through three points of a curve, measured against the curve.
#include "geometry/arc_fitting.h"

#include <algorithm>
#include <cmath>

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

// The largest distance of the inner samples of `piece` from the chord
// from a to b: squared distances compared, one square root.
double chord_error(const PieceSamples& piece, Point2 a, Point2 b) {
  const Point2 ab = b - a;
  const double squared = dot(ab, ab);
  const double inverse = squared > 0 ? 1 / squared : 0;
  double worst = 0, sum = 0;
  for (int k = 1; k + 1 < kPieceSamples; ++k) {
    const Point2 ap = piece[k] - a;
    const double t = std::clamp(dot(ap, ab) * inverse, 0.0, 1.0);
    const Point2 off = ap - t * ab;
    const double d = dot(off, off);
    sum += d;
    worst = std::max(worst, d);
  }
  return std::isfinite(sum) ? std::sqrt(worst) : INFINITY;
}

// The largest distance of the inner samples of `piece` from the circle of
// `arc`, from q = |d^2 - r^2| for a sample at distance d from the centre:
// its distance |d - r| is q / (d + r), at most q / (r + sqrt(r^2 - q)) on
// either side of the circle, and that grows with q. One square root.
double circle_error(const PieceSamples& piece, const ArcThrough& arc) {
  const double r2 = arc.radius * arc.radius;
  double worst = 0, sum = 0;
  for (int k = 1; k + 1 < kPieceSamples; ++k) {
    const Point2 cp = piece[k] - arc.centre;
    const double q = std::fabs(dot(cp, cp) - r2);
    sum += q;
    worst = std::max(worst, q);
  }
  if (!std::isfinite(sum)) return INFINITY;
  return worst / (arc.radius + std::sqrt(std::max(0.0, r2 - worst)));
}

}  // namespace

double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge) {
  bulge = 0;
  ArcThrough arc;
  const Point2 a = piece.front(), b = piece.back();
  if (!is_finite(a) || !is_finite(b)) return INFINITY;
  if (!fit_arc(a, piece[kPieceSamples / 2], b, tolerance, arc) || arc.bulge == 0) {
    return chord_error(piece, a, b);
  }
  if (std::fabs(arc.bulge) > kMaxArcBulge) return INFINITY;
  bulge = arc.bulge;
  const double error = circle_error(piece, arc);
  return std::isnan(error) ? INFINITY : error;
}

}  // namespace travo
