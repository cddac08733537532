// Splines in a plane parallel to X/Y as 2D polylines of bulged vertices:
// arcs along the curve, far fewer of them than chords for the same
// tolerance.
#ifndef TRAVO_GEOMETRY_SPLINE_ARCS_H_
#define TRAVO_GEOMETRY_SPLINE_ARCS_H_

#include <vector>

#include "geometry/arc_fitting.h"
#include "geometry/curve_math.h"
#include "geometry/spline_evaluation.h"
#include "geometry/spline_fitting.h"
#include "geometry/spline_flattening.h"

namespace travo {

// Fills `out` (cleared first) with bulged vertices whose arcs stay within
// `tolerance` (positive, finite) of the X and Y of `curve` from its begin
// to its end: the point of every knot in between among the vertices, each
// knot span drawn by the arcs fit_arcs finds for it, the last vertex the
// curve's end, bulge 0. At most kMaxCurvePoints vertices: a tolerance that
// asks for more is relaxed, as flatten_spline_curve relaxes it. Returns
// false, `out` empty, for a curve that is not valid (spline_is_valid),
// control points too far apart for their distances to be measured, a
// curve of kMaxCurvePoints knot spans or more, a tolerance not positive or
// not finite, or a point that overflows.
bool flatten_spline_curve_xy(const SplineCurve& curve, double tolerance, std::vector<BulgeVertex>& out);

// For a spline that lies flat (SplineSetup::in_xy_plane), fills `out` with
// the 2D polyline of its arcs at its elevation: closed when the curve's
// ends meet (spline_ends_meet; the last vertex, on the first, is then
// dropped), else open from the curve's begin to its end. Returns false,
// `out.vertices` empty, for a spline that does not lie flat, that
// flatten_spline refuses, or whose arcs flatten_spline_curve_xy cannot
// fit: the caller then writes flatten_spline's points.
bool flatten_spline_xy(const SplineEntity& spline, double tolerance, FittedSpline& work, BulgePolyline& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_SPLINE_ARCS_H_
