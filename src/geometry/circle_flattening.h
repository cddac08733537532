// Circles and arcs of any extrusion in world terms: mirrored into the XY
// plane, or as world points for a chain of 3DLINEs.
#ifndef TRAVO_GEOMETRY_CIRCLE_FLATTENING_H_
#define TRAVO_GEOMETRY_CIRCLE_FLATTENING_H_

#include <vector>

#include "geometry/curve_math.h"

namespace travo {

// A circle or arc as a CIRCLE or ARC holds it: the centre in the object
// coordinates of its extrusion (z is the elevation), angles in degrees
// counterclockwise about the extrusion from the object X axis. A full
// circle ignores the angles.
struct CircleArc {
  Point3 centre;
  double radius = 0;
  double start_angle = 0;
  double end_angle = 360;
  bool full_circle = true;
};

// The angle swept counterclockwise from `start_angle` to `end_angle`
// (degrees), in (0, 360]: equal angles sweep a whole turn.
double arc_sweep_degrees(double start_angle, double end_angle);

// For an extrusion along world +Z (z_sign 1) or -Z (z_sign -1), fills `out`
// with the same circle or arc in world coordinates, extrusion +Z: under -Z
// the object X axis is world -X, so the centre's X and Z change sign and
// the arc from a to b becomes the arc from 180-b to 180-a, each angle in
// [0, 360). Returns false, `out` untouched, for another z_sign.
bool arc_in_world_xy(const CircleArc& arc, int z_sign, CircleArc& out);

// Fills `out` (cleared first) with world points along the circle or arc,
// whose object coordinates are those of `extrusion`, from the start angle
// to the end angle, consecutive points spaced so that no chord strays more
// than the tolerance from the curve. `tolerance` is a user's chord
// tolerance, or 0 for the default for the circle's diameter. A full circle
// ends on its first point again, an arc exactly on its end point; at least
// one chord for each quarter turn, at most kMaxCurvePoints points. Returns
// false, `out` empty, for a radius not positive, a value that is not finite,
// a zero extrusion or a refused tolerance.
bool flatten_circle_arc(const CircleArc& arc, const Point3& extrusion, double tolerance,
                        std::vector<Point3>& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_CIRCLE_FLATTENING_H_
