// Plane curves as bulged polylines: circular arcs through three points of
// the curve, each as long as the chord tolerance lets it be.
#ifndef TRAVO_GEOMETRY_ARC_FITTING_H_
#define TRAVO_GEOMETRY_ARC_FITTING_H_

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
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

// Fits the arc through samples 0, kPieceSamples / 2 and kPieceSamples - 1
// of `piece` and returns the largest distance of a sample from it; its
// bulge in `bulge` (0 when the arc's sagitta is below a thousandth of
// `tolerance`, which is then checked as the chord). Without such an arc
// (the middle sample beyond the ends on their line, or the ends on one
// point) the piece is measured against its chord, bulge 0. Returns
// INFINITY for an arc that turns more than kMaxArcBulge allows, or a
// sample that is not finite.
double piece_arc_error(const PieceSamples& piece, double tolerance, double& bulge);

// Tries of one piece's width before it is halved until it fits.
inline constexpr int kPieceWidthTries = 8;

// Appends to `out` one bulged vertex for each arc of the curve from
// parameter `begin` to `end` (begin < end), the curve at the arc's start
// and the arc's bulge, each arc within `tolerance` of the curve at its
// samples (infinite: every piece fits). `sample(start, w, piece)` fills
// `piece` with the curve's samples from start over w, and returns false
// for a point that is not finite. Each arc is as wide as a few tries of
// its width (at most `max_width`) find fitting, from the last arc's width,
// by the error of an arc growing as the cube of its width; a piece halved
// down to rounding is taken as it is. Returns false when a sample is not
// finite or `room` vertices are appended and more would follow. `width`
// holds the width tried first, and is left the last arc's width (or the
// wider one it was cut from at `end`).
template <typename Sample>
bool fit_arcs(double begin, double end, double max_width, double tolerance, std::size_t room, Sample&& sample,
              double& width, std::vector<BulgeVertex>& out) {
  const double target = kArcSampleMargin * tolerance;
  PieceSamples piece;
  double t = begin;
  while (t < end) {
    const double limit = std::min(max_width, end - t), wanted = width;
    width = std::min(width, limit);
    double fit_width = 0, fail_width = INFINITY, fit_bulge = 0;
    Point2 first;
    for (int tries = 0; tries < kPieceWidthTries || fit_width == 0; ++tries) {
      if (!sample(t, width, piece)) return false;
      double bulge = 0;
      const double error = piece_arc_error(piece, tolerance, bulge);
      const bool unchecked = !(t + width / 2 > t);  // halved down to rounding
      if (error <= target || unchecked) {
        fit_width = width;
        fit_bulge = bulge;
        first = piece[0];
        if (width == limit || error >= 0.8 * target || unchecked) break;
      } else {
        fail_width = width;
        if (fit_width > 0 && fail_width <= 1.1 * fit_width) break;
      }
      // The error grows as the cube of the width: aim a little inside.
      const double scale = error > 0 ? 0.95 * std::cbrt(target / error) : 4.0;
      double next = width * std::clamp(scale, 0.25, 4.0);
      if (!(next > fit_width && next < fail_width)) {
        next = fit_width > 0 ? 0.5 * (fit_width + std::min(fail_width, limit)) : 0.5 * width;
      }
      width = std::min(next, limit);
    }
    if (out.size() == room) return false;
    out.push_back({first.x, first.y, fit_bulge});
    const double next_t = fit_width == limit && limit == end - t ? end : t + fit_width;
    t = next_t > t ? next_t : std::nextafter(t, end);
    width = fit_width == limit ? std::max(wanted, fit_width) : fit_width;
  }
  return true;
}

}  // namespace travo

#endif  // TRAVO_GEOMETRY_ARC_FITTING_H_
