// Bulged object-coordinate paths as 3DLINEs and the bands of wide ones as
// 3DFACEs.
#include "later/ocs_chain.h"

#include <algorithm>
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
bool bulge_arc(const ChainVertex& from, const ChainVertex& to, double elevation, CircleArc& arc) {
  const double bulge = from.bulge;
  const Point2 a = {from.x, from.y}, b = {to.x, to.y};
  const Point2 chord = b - a;
  const double chord_length = length(chord);
  if (bulge == 0 || !std::isfinite(bulge) || !(chord_length > 0)) return false;
  // The centre lies off the chord's middle, on its left for a positive
  // bulge, by the chord times (1 - bulge^2) / (4 bulge).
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

double widest(const ChainVertex& vertex) {
  const double width = std::max(std::fabs(vertex.start_width), std::fabs(vertex.end_width));
  return std::isfinite(width) ? width : 0;
}

}  // namespace

bool OcsChain::begin(const Point3& extrusion, double elevation, double tolerance) {
  open_ = make_ocs(extrusion, ocs_);
  has_vertex_ = false;
  elevation_ = elevation;
  tolerance_ = tolerance;
  return open_;
}

Point3 OcsChain::world(const Point3& object_point) const { return ocs_to_wcs(ocs_, object_point); }

void OcsChain::add(const ChainVertex& vertex, const EntityStyle& style, LaterOutput& out) {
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

bool OcsChain::centre_line(const ChainVertex& from, const ChainVertex& to, Point3& centre) {
  const Point3 a = {from.x, from.y, elevation_}, b = {to.x, to.y, elevation_};
  CircleArc arc;
  // The outer edge of a wide arc lies farthest from its chords: the chords
  // are chosen for it, then brought onto the centre line.
  const double half_width = widest(from) / 2;
  bool is_arc = bulge_arc(from, to, elevation_, arc);
  if (is_arc) {
    const double radius = arc.radius;
    arc.radius += half_width;
    is_arc = flatten_circle_arc(arc, {0, 0, 1}, tolerance_, points_) && points_.size() >= 2;
    for (Point3& p : points_) p = arc.centre + (radius / arc.radius) * (p - arc.centre);
    centre = arc.centre;
  }
  if (!is_arc) {
    points_.assign({a, b});
    return false;
  }
  // Counterclockwise from its start: from `to` back to `from` for a
  // negative bulge. The ends are the vertices themselves, so that
  // consecutive segments meet exactly.
  if (from.bulge < 0) std::reverse(points_.begin(), points_.end());
  points_.front() = a;
  points_.back() = b;
  return true;
}

void OcsChain::write_segment(const ChainVertex& from, const ChainVertex& to, const EntityStyle& style,
                             LaterOutput& out) {
  Point3 centre;
  const bool arc = centre_line(from, to, centre);
  if (widest(from) == 0) {
    write_chain(points_, style, out);
  } else {
    write_band(from, arc, centre, style, out);
  }
}

void OcsChain::write_band(const ChainVertex& from, bool arc, const Point3& centre, const EntityStyle& style,
                          LaterOutput& out) {
  const std::size_t n = points_.size();
  const Point3 chord = points_.back() - points_.front();
  const double chord_length = length(chord);
  const Point3 chord_left =
      chord_length > 0 ? (1 / chord_length) * Point3{-chord.y, chord.x, 0} : Point3{0, 1, 0};
  left_.clear();
  right_.clear();
  for (std::size_t k = 0; k < n; ++k) {
    const double share = double(k) / double(n - 1);
    const double width = from.start_width + (from.end_width - from.start_width) * share;
    Point3 across = chord_left;
    if (arc) {
      const Point3 radial = points_[k] - centre;
      across = (1 / length(radial)) * radial;
    }
    left_.push_back(points_[k] + (width / 2) * across);
    right_.push_back(points_[k] - (width / 2) * across);
  }
  // Each piece of the band goes round from its left edge to its right.
  for (std::size_t k = 1; k < n; ++k) {
    const Point3 corners[4] = {world(left_[k - 1]), world(left_[k]), world(right_[k]), world(right_[k - 1])};
    write_3dface(style, corners, out);
  }
}

void OcsChain::write_chain(const std::vector<Point3>& points, const EntityStyle& style, LaterOutput& out) {
  for (std::size_t i = 1; i < points.size(); ++i)
    write_3dline(style, world(points[i - 1]), world(points[i]), out);
}

}  // namespace travo
