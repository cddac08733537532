// Splines in Release 9 terms: points along the curve within the chord
// tolerance, for a 2D polyline when the curve lies flat, else 3DLINEs.
#ifndef TRAVO_GEOMETRY_SPLINE_FLATTENING_H_
#define TRAVO_GEOMETRY_SPLINE_FLATTENING_H_

#include <optional>
#include <span>
#include <vector>

#include "geometry/curve_math.h"
#include "geometry/spline_evaluation.h"
#include "geometry/spline_fitting.h"

namespace travo {

// Fills `out` (cleared first) with points along `curve` from its begin to
// its end, the point of every knot in between among them, no chord
// straying more than `tolerance` (positive) from the curve anywhere along
// it. Each knot span, as a Bezier piece, is split in halves until the hull
// of the piece's control points (a bound on the curve, as the weights are
// positive) lies within the tolerance of the piece's chord. At most
// kMaxCurvePoints points: a tolerance that asks for more is relaxed, and a
// curve of more knot spans than that is sampled at evenly spaced
// parameters. Returns false, `out` empty, for a curve that is not valid
// (spline_is_valid), control points too far apart for their distances to
// be measured, a tolerance not positive or not finite, or a point that
// overflows.
bool flatten_spline_curve(const SplineCurve& curve, double tolerance, std::vector<Point3>& out);

// The diagonal of the box around `points` (0 for none): for control points,
// the extent of the curve inside their hull.
double points_extent(std::span<const Point3> points);

// Bits of a SPLINE's flags.
inline constexpr int kSplineClosed = 1;
inline constexpr int kSplinePeriodic = 2;
inline constexpr int kSplineRational = 4;
inline constexpr int kSplinePlanar = 8;
inline constexpr int kSplineLinear = 16;

// A SPLINE as a drawing holds it, viewed in storage the caller keeps. All
// points are world coordinates. `weights` is empty when every weight is 1.
struct SplineEntity {
  int degree = 3;
  int flags = 0;
  std::span<const double> knots;
  std::span<const double> weights;
  std::span<const Point3> control_points;
  std::span<const Point3> fit_points;
  std::optional<Point3> start_tangent;
  std::optional<Point3> end_tangent;
};

// A spline's points and how to write them.
struct SplinePolyline {
  std::vector<Point3> points;
  // The curve ends where it starts; the last point is then the first again.
  bool closed = false;
  // Every point of the curve lies at `elevation` (within a thousandth of
  // the tolerance): write a 2D polyline of the points' X and Y.
  bool in_xy_plane = false;
  double elevation = 0;
};

// The curve a SPLINE draws and what its flattening measures by.
struct SplineSetup {
  SplineCurve curve;
  // The control points, or the fit points of a spline without them.
  std::span<const Point3> defining;
  double extent = 0;     // of the defining points (points_extent)
  double tolerance = 0;  // the chord tolerance taken
  bool closed_flag = false;
  // Every defining point lies within a thousandth of the tolerance of
  // `elevation`, the first one's Z.
  bool in_xy_plane = false;
  double elevation = 0;
};

// Fills `out` for `spline` and `tolerance` (a user's chord tolerance, or 0
// for the default for the extent of its defining points), the curve of a
// spline without control points built in `work`. Returns false for fit
// points that make no curve (fit_spline) or a refused tolerance.
bool set_up_spline(const SplineEntity& spline, double tolerance, FittedSpline& work, SplineSetup& out);

// Whether a flattened spline whose first and last points lie `gap` apart
// ends where it starts: within the tolerance for a spline flagged closed,
// else within 1e-12 of its extent.
bool spline_ends_meet(const SplineSetup& setup, double gap);

// Fills `out` with points along `spline` within `tolerance` (a user's chord
// tolerance, or 0 for the default for the extent of its control or fit
// points), as flatten_spline_curve gives them. The curve is the one its
// degree, knots, weights and control points draw, whatever its closed and
// periodic flags say; without control points, the cubic through its fit
// points (fit_spline: closed when the closed flag is set, else along the
// tangents), built in `work`. `out.closed` when the curve's ends meet:
// within the tolerance for a spline flagged closed, else within 1e-12 of
// its extent. `out.in_xy_plane` when all its control (or fit) points share
// one Z, which is then the elevation; the extrusion plays no part, as the
// points are world coordinates. Returns false, `out.points` empty, for a
// spline that does not make a valid curve (too few points, knots that do
// not fit, values not finite, degree above kMaxSplineDegree), a refused
// tolerance or a point that overflows.
bool flatten_spline(const SplineEntity& spline, double tolerance, FittedSpline& work, SplinePolyline& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_SPLINE_FLATTENING_H_
