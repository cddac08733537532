// Segment distances and the arbitrary axis rule of object coordinates.
#include "geometry/curve_math.h"

#include <algorithm>

namespace travo {

// Measures distances from a point to a segment and carries points between world and object
// coordinates. The axes are built once per extrusion; one conversion sums multiples of them and
// the other takes dot products, which undo each other only because the axes are perpendicular unit
// vectors.
double distance_to_segment(const Point3& p, const Point3& a, const Point3& b) {
  const Point3 ab = b - a;
  const double squared = dot(ab, ab);
  if (squared == 0) return distance(p, a);
  const double t = std::clamp(dot(p - a, ab) / squared, 0.0, 1.0);
  return distance(p, a + t * ab);
}

double distance_to_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 ab = b - a;
  const double squared = dot(ab, ab);
  if (squared == 0) return distance(p, a);
  const double t = std::clamp(dot(p - a, ab) / squared, 0.0, 1.0);
  return distance(p, a + t * ab);
}

bool make_ocs(const Point3& extrusion, Ocs& out) {
  if (!is_finite(extrusion)) return false;
  const double size = length(extrusion);
  // Finite components can still overflow or underflow when squared, so the length is tested as
  // well.
  if (!(size > 0) || !std::isfinite(size)) return false;
  const Point3 normal = (1 / size) * extrusion;
  constexpr double kAxisLimit = 1.0 / 64.0;
  // Near the Z axis, world Z cross the normal would almost vanish and give no steady direction, so
  // world Y is used.
  const Point3 world_axis = (std::fabs(normal.x) < kAxisLimit && std::fabs(normal.y) < kAxisLimit)
                                ? Point3{0, 1, 0}
                                : Point3{0, 0, 1};
  const Point3 x_direction = cross(world_axis, normal);
  out.z_axis = normal;
  out.x_axis = (1 / length(x_direction)) * x_direction;
  out.y_axis = cross(normal, out.x_axis);
  return true;
}

Point3 ocs_to_wcs(const Ocs& ocs, const Point3& p) {
  return p.x * ocs.x_axis + p.y * ocs.y_axis + p.z * ocs.z_axis;
}

Point3 wcs_to_ocs(const Ocs& ocs, const Point3& p) {
  return {dot(p, ocs.x_axis), dot(p, ocs.y_axis), dot(p, ocs.z_axis)};
}

int z_extrusion_sign(const Point3& extrusion) {
  if (!is_finite(extrusion)) return 0;
  const double size = length(extrusion);
  if (!(size > 0) || !std::isfinite(size)) return 0;
  if (std::fabs(extrusion.x) > kZExtrusionTolerance * size) return 0;
  if (std::fabs(extrusion.y) > kZExtrusionTolerance * size) return 0;
  // With X and Y negligible, Z carries the whole length and cannot be zero.
  return extrusion.z > 0 ? 1 : -1;
}

}  // namespace travo
