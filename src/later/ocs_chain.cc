// Bulged object-coordinate paths as 3DLINE chains.
#include "later/ocs_chain.h"

#include <cmath>
#include <numbers>

#include "geometry/circle_flattening.h"

namespace travo {
namespace {

constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// The arc from `from` to `to` that the bulge of `from` asks for, as a
// counterclockwise CircleArc (from `to` back to `from` for a negative
// bulge) at `elevation`. False when the segment is straight: no bulge, or
// both ends in one place.
bool bulge_arc(const BulgeVertex& from, const BulgeVertex& to, double elevation, CircleArc& arc) {
  const double bulge = from.bulge;
  const Point2 a = {from.x, from.y}, b = {to.x, to.y};
  const Point2 chord = b - a;
  const double chord_length = length(chord);
  if (bulge == 0 || !std::isfinite(bulge) || !(chord_length > 0)) return false;
  // The centre lies off the chord's middle, on its left for a positive
  // bulge, by half the chord times (1 - bulge^2) / (2 bulge).
  const Point2 left = (1 / chord_length) * Point2{-chord.y, chord.x};
  const Point2 centre = 0.5 * (a + b) + (chord_length * (1 - bulge * bulge) / (4 * bulge)) * left;
  const Point2 start = bulge > 0 ? a : b, end = bulge > 0 ? b : a;
  arc.centre = {centre.x, centre.y, elevation};
  arc.radius = distance(centre, a);
  arc.start_angle = std::atan2(start.y - centre.y, start.x - centre.x) * kDegreesPerRadian;
  arc.end_angle = std::atan2(end.y - centre.y, end.x - centre.x) * kDegreesPerRadian;
  arc.full_circle = false;
  return std::isfinite(arc.radius) && arc.radius > 0;
}

}  // namespace

bool OcsChain::begin(const Point3& extrusion, double elevation, double tolerance) {
  open_ = make_ocs(extrusion, ocs_);
  has_vertex_ = false;
  extrusion_ = extrusion;
  elevation_ = elevation;
  tolerance_ = tolerance;
  return open_;
}

Point3 OcsChain::world(const BulgeVertex& vertex) const {
  return ocs_to_wcs(ocs_, {vertex.x, vertex.y, elevation_});
}

void OcsChain::add(const BulgeVertex& vertex, const EntityStyle& style, LaterOutput& out) {
  if (!open_) return;
  if (has_vertex_) {
    write_segment(last_, vertex, style, out);
  } else {
    first_ = vertex;
    has_vertex_ = true;
  }
  last_ = vertex;
}

void OcsChain::finish(bool closed, const EntityStyle& style, LaterOutput& out) {
  if (open_ && has_vertex_ && closed) write_segment(last_, first_, style, out);
  open_ = false;
  has_vertex_ = false;
}

void OcsChain::write_segment(const BulgeVertex& from, const BulgeVertex& to, const EntityStyle& style,
                             LaterOutput& out) {
  const Point3 a = world(from), b = world(to);
  CircleArc arc;
  if (!bulge_arc(from, to, elevation_, arc) || !flatten_circle_arc(arc, extrusion_, tolerance_, points_) ||
      points_.size() < 2) {
    write_3dline(style, a, b, out);
    return;
  }
  // The flattened arc runs counterclockwise; its ends are the vertices
  // themselves, so that consecutive segments meet exactly.
  const bool reversed = from.bulge < 0;
  points_.front() = reversed ? b : a;
  points_.back() = reversed ? a : b;
  const std::size_t n = points_.size();
  for (std::size_t i = 1; i < n; ++i) {
    const Point3& p = points_[reversed ? n - i : i - 1];
    const Point3& q = points_[reversed ? n - i - 1 : i];
    write_3dline(style, p, q, out);
  }
}

}  // namespace travo
