// Plane curves as bulged polylines: circular arcs through three points of
// the curve, each as long as the chord tolerance lets it be.
#ifndef TRAVO_GEOMETRY_ARC_FITTING_H_
#define TRAVO_GEOMETRY_ARC_FITTING_H_

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometry/curve_math.h"

namespace travo {

// A 2D polyline of bulged vertices at an elevation, open or closed. A
// closed one does not repeat its first vertex: the last vertex's bulge
// leads back to it. An open one ends on its last vertex, bulge 0.
struct BulgePolyline {
  std::vector<BulgeVertex> vertices;
  double elevation = 0;
  bool closed = false;
};

// A piece of a curve seen at kPieceSamples equally spaced parameters, its
// two ends included: sample k is the point at start + k * width /
// (kPieceSamples - 1). The arc of a piece runs through its first, middle
// and last samples; the others check it.
inline constexpr int kPieceSamples = 17;
using PieceSamples = std::array<Point2, kPieceSamples>;

// The samples may miss the farthest point of a piece from its arc by a
// hundredth of the distance (the error of an arc through three points of a
// smooth curve peaks between two samples); a piece is taken when its
// samples keep within this share of the tolerance.
inline constexpr double kArcSampleMargin = 0.98;

// The largest bulge of one arc: a sweep of 4 atan(0.5), about 106 degrees.
// A piece that turns further is split, so that its samples follow it.
inline constexpr double kMaxArcBulge = 0.5;

// The arc of a piece: through its first, middle and last samples, or its
// chord (bulge 0).
struct PieceArc {
  Point2 a, b;  // the first and last samples
  double bulge = 0;
  Point2 centre;
  double radius = 0;
};

// Fits the arc through samples 0, kPieceSamples / 2 and kPieceSamples - 1
// of `piece` into `out`: its chord, bulge 0, when the arc's sagitta is
// below a thousandth of `tolerance`, or when there is no such arc (the
// middle sample beyond the ends on their line, or the ends on one point).
// Returns false for an arc that turns more than kMaxArcBulge allows, or
// one of the three samples not finite.
bool fit_piece_arc(const PieceSamples& piece, double tolerance, PieceArc& out);

// The largest distance from `arc` of the samples first, first + stride ...
// short of the last; INFINITY when one is not finite.
double piece_arc_distance(const PieceSamples& piece, const PieceArc& arc, int first, int stride);

// The largest distance of the samples first, first + stride ... (short of
// the last) of `piece` from the chord of `arc`; INFINITY when one is not
// finite.
inline double arc_chord_error(const PieceSamples& piece, const PieceArc& arc, int first, int stride) {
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
inline double arc_circle_error(const PieceSamples& piece, const PieceArc& arc, int first, int stride) {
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

// arc_circle_error for samples known when compiling, two samples side by
// side in registers (the x of both in one, the y in the other). Each q is
// the same double as there, and so is the largest of them. There the
// error is INFINITY when the sum of the q in turn is not finite; here the
// q are summed in two lanes, and when their total is at most half the
// largest double every q is finite and no sum of them in any order
// overflows, so the error stands. Any other total (a q not finite, or
// huge ones) is left to arc_circle_error.
template <int First, int Stride>
inline double arc_circle_error_at(const PieceSamples& piece, const PieceArc& arc) {
  constexpr int kCount = (kPieceSamples - 1 - First + Stride - 1) / Stride;  // samples short of the last
  const double r2 = arc.radius * arc.radius;
  const Lanes2 cx = lanes_of(arc.centre.x), cy = lanes_of(arc.centre.y), rr = lanes_of(r2);
  Lanes2 worst{0, 0}, sum{0, 0};
  for (int i = 0; i + 1 < kCount; i += 2) {
    const Point2 a = piece[First + i * Stride], b = piece[First + (i + 1) * Stride];
    const Lanes2 dx = Lanes2{a.x, b.x} - cx, dy = Lanes2{a.y, b.y} - cy;
    const Lanes2 q = abs_lanes(dx * dx + dy * dy - rr);
    sum += q;
    worst = q > worst ? q : worst;
  }
  if (kCount % 2 == 1) {
    const Point2 cp = piece[First + (kCount - 1) * Stride] - arc.centre;
    const double q = std::fabs(dot(cp, cp) - r2);
    sum[0] += q;
    worst[0] = std::max(worst[0], q);
  }
  if (!(sum[0] + sum[1] <= 0.5 * DBL_MAX)) return arc_circle_error(piece, arc, First, Stride);
  const double most = std::max(worst[0], worst[1]);
  const double error = most / (arc.radius + std::sqrt(std::max(0.0, r2 - most)));
  return std::isnan(error) ? INFINITY : error;
}

// piece_arc_distance for samples known when compiling, so that the loops
// over them unroll on the hot path of find_arc.
template <int First, int Stride>
inline double piece_arc_distance_at(const PieceSamples& piece, const PieceArc& arc) {
  return arc.bulge == 0 ? arc_chord_error(piece, arc, First, Stride)
                        : arc_circle_error_at<First, Stride>(piece, arc);
}

// Fits the arc of `piece` (fit_piece_arc) and returns the largest distance
// of a sample from it, its bulge in `bulge`; INFINITY, bulge 0, where
// fit_piece_arc finds none.
double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge);

// Tries of one piece's width before it is halved until it fits.
inline constexpr int kPieceWidthTries = 8;
// A fitting arc is taken at once when its error is at least this share of
// what is allowed: a wider one would save little for its tries.
inline constexpr double kGoodFitShare = 0.6;

// The arc that fit_arcs takes at one place of the curve.
struct FoundArc {
  double width = 0;
  double error = 0;
  double bulge = 0;
  Point2 start;
};

// The cube root of x (1/64 to 64) within a thousandth: a first guess from
// the bits of x (a third of its exponent), then two Newton steps.
inline double rough_cube_root(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  bits = bits / 3 + 0x2A9F7893782DA1CEull;
  double y;
  std::memcpy(&y, &bits, sizeof y);
  for (int step = 0; step < 2; ++step) y -= (y * y * y - x) / (3 * y * y);
  return y;
}

// The error of an arc grows about as the cube of its width: the width
// that should bring an arc of `error` at `width` to a little inside
// `target`, within a quarter to 4 times `width`.
inline double width_for_target(double width, double error, double target) {
  const double ratio = target / error;  // infinite for error 0, 0 for an infinite error
  if (!(ratio > 1.0 / 64)) return 0.25 * width;
  if (!(ratio < 64)) return 4 * width;
  return width * std::clamp(0.95 * rough_cube_root(ratio), 0.25, 4.0);
}

// Finds the widest arc from t up to `limit` wide that a few tries, from
// `width` on, find within `target` of the curve (a piece halved down to
// rounding is taken as it is). False when a sample is not finite.
template <typename Sample>
bool find_arc(double t, double limit, double width, double target, double tolerance, Sample& sample,
              PieceSamples& piece, FoundArc& found) {
  found = FoundArc{};
  double fail_width = INFINITY;
  for (int tries = 0; tries < kPieceWidthTries || found.width == 0; ++tries) {
    // Every other sample first: a piece they find too far from its arc is
    // too far, and the others are sampled only for one they do not.
    if (!sample(t, width, 0, 2, piece)) return false;
    PieceArc arc;
    const bool unchecked = !(t + width / 2 > t);
    double error = fit_piece_arc(piece, tolerance, arc) ? piece_arc_distance_at<2, 2>(piece, arc) : INFINITY;
    if (error <= target || unchecked) {
      if (!sample(t, width, 1, 2, piece)) return false;
      error = std::max(error, piece_arc_distance_at<1, 2>(piece, arc));
    }
    if (error <= target || unchecked) {
      found = {width, error, arc.bulge, piece[0]};
      if (width == limit || error >= kGoodFitShare * target || unchecked) return true;
    } else {
      fail_width = width;
      if (found.width > 0 && fail_width <= 1.1 * found.width) return true;
    }
    double next = width_for_target(width, error, target);
    if (!(next > found.width && next < fail_width)) {
      next = found.width > 0 ? 0.5 * (found.width + std::min(fail_width, limit)) : 0.5 * width;
    }
    width = std::min(next, limit);
  }
  return true;
}

// Appends to `out` one bulged vertex for each arc of the curve from
// parameter `begin` to `end` (begin < end), the curve at the arc's start
// and the arc's bulge, each arc within `tolerance` of the curve at its
// samples (infinite: every piece fits). `sample(start, w, first, stride,
// piece)` fills the samples first, first + stride ... of `piece` with the
// curve's points from start over w, and returns false for a point that is
// not finite. Each arc is as wide as a few tries of
// its width (at most `max_width`) find fitting (find_arc), the first try
// at the width of the arc before (which is, more often than a width grown
// by its error, the one that fits). Returns
// false when a sample is not finite or `room` vertices are appended and
// more would follow. `width` holds the width tried first, and is left the
// one the next arc would try.
template <typename Sample>
bool fit_arcs(double begin, double end, double max_width, double tolerance, std::size_t room, Sample&& sample,
              double& width, std::vector<BulgeVertex>& out) {
  const double target = kArcSampleMargin * tolerance;
  PieceSamples piece;
  FoundArc arc;
  for (double t = begin; t < end;) {
    const double limit = std::min(max_width, end - t);
    if (!find_arc(t, limit, std::min(width, limit), target, tolerance, sample, piece, arc)) return false;
    if (out.size() == room) return false;
    out.push_back({arc.start.x, arc.start.y, arc.bulge});
    const double next_t = arc.width == end - t ? end : t + arc.width;
    t = next_t > t ? next_t : std::nextafter(t, end);
    // An arc cut short by the end says nothing of the next one's width.
    if (arc.width < limit || limit == max_width) width = arc.width;
  }
  return true;
}

}  // namespace travo

#endif  // TRAVO_GEOMETRY_ARC_FITTING_H_
