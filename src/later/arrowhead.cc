// Leader arrowheads as filled triangles.
#include "later/arrowhead.h"

#include <cmath>

#include "later/curve_output.h"

namespace travo {
namespace {

// A unit vector across `along` in the plane whose normal is `normal`; for
// a normal along `along`, across it in the X/Y plane (or along X).
Point3 across(const Point3& along, const Point3& normal) {
  Point3 side = cross(normal, along);
  if (length(side) <= 1e-12 * length(along) * length(normal)) side = cross(Point3{0, 0, 1}, along);
  if (length(side) == 0) side = {1, 0, 0};
  return (1 / length(side)) * side;
}

}  // namespace

void write_arrowhead(const EntityStyle& style, const Point3& tip, const Point3& direction,
                     const Point3& normal, double size, LaterOutput& out) {
  const double run = length(direction);
  if (!(size > 0) || !(run > 0) || !std::isfinite(size) || !is_finite(direction)) return;
  const Point3 back = (-size / run) * direction;
  const Point3 side = (size * kArrowWidthShare / 2) * across(direction, normal);
  const Point3 base = tip + back;
  const Point3 corners[4] = {tip, base + side, base - side, base - side};
  const bool flat = std::fabs(back.z) <= 1e-12 * size && std::fabs(side.z) <= 1e-12 * size;
  if (flat) {
    write_solid(style, corners, out);
  } else {
    write_3dface(style, corners, out);
  }
}

}  // namespace travo
