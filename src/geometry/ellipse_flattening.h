// Ellipses in Release 9 terms: a circle or arc, a 2D polyline of bulged
// vertices in world X/Y, or world points for a chain of 3DLINEs.
#ifndef TRAVO_GEOMETRY_ELLIPSE_FLATTENING_H_
#define TRAVO_GEOMETRY_ELLIPSE_FLATTENING_H_

#include <numbers>
#include <vector>

#include "geometry/arc_fitting.h"
#include "geometry/circle_flattening.h"
#include "geometry/curve_math.h"

namespace travo {

// An ELLIPSE as a drawing holds it. The centre and the end of the major
// axis (relative to the centre) are world coordinates; the minor axis is
// `ratio` times as long and points along extrusion cross major axis, so
// the parameter t runs counterclockwise about the extrusion through
// centre + major cos t + minor sin t. Parameters in radians; a full ellipse
// runs from 0 to 2 pi.
struct Ellipse {
  Point3 centre;
  Point3 major_axis{1, 0, 0};
  double ratio = 1;
  double start_parameter = 0;
  double end_parameter = 2 * std::numbers::pi;
  Point3 extrusion{0, 0, 1};
};

// How far the ratio may stray from 1 for the ellipse to be written as the
// circle it is: the two differ by at most 1e-6 of the radius, far inside
// the default chord tolerance.
inline constexpr double kCircleRatioTolerance = 1e-6;

// What a Release 9 drawing makes of an ellipse.
enum class EllipseForm {
  kRefused,     // not finite, zero major axis, ratio not positive, major axis along the extrusion
  kCircleArc,   // ratio 1: a CIRCLE or ARC (ellipse_circle_arc)
  kPolylineXY,  // in a plane parallel to world XY: a 2D polyline (flatten_ellipse_xy)
  kLines3d,     // in any other plane: a chain of 3DLINEs (flatten_ellipse_3d)
};

// Tells which form `ellipse` takes. kPolylineXY needs an extrusion of +Z or
// -Z (z_extrusion_sign) and a major axis without a Z component.
EllipseForm ellipse_form(const Ellipse& ellipse);

// Whether the parameters sweep the whole ellipse: end - start is a whole
// number of turns (within 1e-9 radians), also when they are equal.
bool ellipse_is_full(const Ellipse& ellipse);

// For a kCircleArc ellipse, fills `out` with the circle or arc it is: the
// centre in the object coordinates of its extrusion, the radius the major
// axis's length, and the angles (degrees in [0, 360)) of the major axis in
// those coordinates plus the start and end parameters. Returns false, `out`
// untouched, for an ellipse of another form.
bool ellipse_circle_arc(const Ellipse& ellipse, CircleArc& out);

// An arc of the plane ellipse centre + major cos t + minor sin t for t from
// `start` over `sweep` (positive radians). With the minor axis on the left
// of the major the curve runs counterclockwise, on its right clockwise.
struct EllipticArc2 {
  Point2 centre;
  Point2 major{1, 0};
  Point2 minor{0, 1};
  double start = 0;
  double sweep = 2 * std::numbers::pi;
};

// Fills `out` (cleared first) with bulged vertices whose circular arcs stay
// within `tolerance` (positive) of the elliptic arc everywhere along it,
// each arc through the ellipse's points at the two ends and the middle
// parameter of its piece (fit_arcs: each piece as long as the tolerance
// lets it be, at most a quarter turn of parameter). The first vertex is the
// curve at `start`; unless `whole`, the last is the curve at start + sweep,
// bulge 0. For a `whole` ellipse the vertices stop short of the first
// again. At most kMaxCurvePoints vertices: a tolerance that asks for more
// is relaxed. Returns false, `out` empty, for a value that is not finite, a
// sweep not positive or a tolerance not positive.
bool flatten_elliptic_arc(const EllipticArc2& arc, bool whole, double tolerance,
                          std::vector<BulgeVertex>& out);

// For a kPolylineXY ellipse, fills `out` with the polyline in world X/Y
// within `tolerance` (a user's chord tolerance, or 0 for the default for the
// major axis's length): closed for a full ellipse, else open from the
// ellipse's start point to its end point exactly; the elevation is the
// centre's world Z. Under extrusion -Z the curve runs clockwise in world
// X/Y, and its bulges are negative, so the picture is the one the drawing
// shows. Returns false, `out.vertices` empty, for another form or a refused
// tolerance.
bool flatten_ellipse_xy(const Ellipse& ellipse, double tolerance, BulgePolyline& out);

// For an ellipse of any form but kRefused, fills `out` (cleared first) with
// world points along it, no chord straying more than `tolerance` (as for
// flatten_ellipse_xy) from the curve; a full ellipse ends on its first
// point again, an arc exactly on its end point. At most kMaxCurvePoints
// points. Returns false, `out` empty, for a refused ellipse or tolerance.
bool flatten_ellipse_3d(const Ellipse& ellipse, double tolerance, std::vector<Point3>& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_ELLIPSE_FLATTENING_H_
