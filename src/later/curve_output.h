// The Release 10 entities that flattened curves become: 2D polylines of
// bulged vertices, chains of 3DLINEs, circles and arcs, lines and solids.
#ifndef TRAVO_LATER_CURVE_OUTPUT_H_
#define TRAVO_LATER_CURVE_OUTPUT_H_

#include <span>

#include "geometry/circle_flattening.h"
#include "geometry/curve_math.h"
#include "geometry/ellipse_flattening.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// POLYLINE flag of a closed polyline.
constexpr long kPolylineClosed = 1;

// Writes `polyline` as a 2D POLYLINE with `style`: the POLYLINE (66 1;
// 10 0, 20 0, 30 the elevation; 70 1 when closed), one VERTEX for each
// vertex (layer, 10/20, 30 the elevation and 42 its bulge where they are
// not 0, as for an LWPOLYLINE's vertices) and the SEQEND. Writes nothing
// for a polyline without vertices.
void write_bulge_polyline(const EntityStyle& style, const BulgePolyline& polyline, LaterOutput& out);

// Writes a 2D POLYLINE through the X and Y of `points` at `elevation`,
// straight segments; `closed` when the last point is the first again,
// which is then not repeated. Writes nothing for fewer than two points.
void write_point_polyline(const EntityStyle& style, std::span<const Point3> points, double elevation,
                          bool closed, LaterOutput& out);

// Writes one 3DLINE from each point of `points` to the next.
void write_3dline_chain(const EntityStyle& style, std::span<const Point3> points, LaterOutput& out);

// Writes `arc`, whose centre and angles are world X/Y terms (extrusion
// +Z), as a CIRCLE (full circle) or an ARC with `style`.
void write_circle_arc(const EntityStyle& style, const CircleArc& arc, LaterOutput& out);

// Writes one LINE from each point of `points` to the next.
void write_line_chain(const EntityStyle& style, std::span<const Point3> points, LaterOutput& out);

// Writes a LINE from `a` to `b`, world points.
void write_line(const EntityStyle& style, const Point3& a, const Point3& b, LaterOutput& out);

// Writes a SOLID with corners 10 to 13 in that order (a triangle repeats
// its third corner), world points of a plane parallel to X/Y.
void write_solid(const EntityStyle& style, const Point3 (&corners)[4], LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_CURVE_OUTPUT_H_
