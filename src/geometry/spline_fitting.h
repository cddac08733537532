// A cubic spline through the fit points of a SPLINE that has no control points.
#ifndef TRAVO_GEOMETRY_SPLINE_FITTING_H_
#define TRAVO_GEOMETRY_SPLINE_FITTING_H_

#include <optional>
#include <span>
#include <vector>

#include "geometry/curve_math.h"
#include "geometry/spline_evaluation.h"

namespace travo {

// The spline that fit_spline builds, and the storage it works in; keep one
// and pass it again for the next spline, so that its vectors are reused.
struct FittedSpline {
  std::vector<double> knots;
  std::vector<Point3> control_points;
  // Working storage of fit_spline.
  std::vector<Point3> points;       // the fit points, repeats left out
  std::vector<double> spans;        // chord length to the next point
  std::vector<Point3> derivatives;  // at each point
  std::vector<double> lower, diagonal, upper, corner;
  std::vector<Point3> right;

  // The fitted curve; valid until the next fit_spline on this storage.
  SplineCurve curve() const { return {3, knots, control_points, {}}; }
};

// Fills `out` with the C2 cubic spline through `fit_points`, parametrised by
// chord length (the parameter grows by the distance from point to point).
// Open: it starts and ends on the first and last points, leaving them along
// the given tangents (directions, any length; zero counts as not given) or,
// without one, along the parabola through the three end points; two points
// give a straight line or a cubic along the tangents. `closed`: it runs
// through the points and back to the first, smooth all round (a first
// point repeated at the end is taken once); tangents are not used. Points
// closer than 1e-12 of the points' extent to the one before are taken once.
// The curve is written as Bezier pieces (every inner knot threefold), each
// fit point on a knot. Returns false for a point or tangent that is not
// finite, fewer than 2 distinct points (3 when closed).
bool fit_spline(std::span<const Point3> fit_points, const std::optional<Point3>& start_tangent,
                const std::optional<Point3>& end_tangent, bool closed, FittedSpline& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_SPLINE_FITTING_H_
