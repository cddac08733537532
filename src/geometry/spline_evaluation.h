// Points of B-spline and NURBS curves by de Boor's algorithm.
#ifndef TRAVO_GEOMETRY_SPLINE_EVALUATION_H_
#define TRAVO_GEOMETRY_SPLINE_EVALUATION_H_

#include <cstddef>
#include <span>

#include "geometry/curve_math.h"

namespace travo {

// The highest degree evaluated; a SPLINE of higher degree is refused.
inline constexpr int kMaxSplineDegree = 15;

// A B-spline curve, rational when it has weights, viewed in storage the
// caller keeps: `knots` nondecreasing, as many as the control points plus
// degree plus 1; `weights` empty (all 1) or one positive weight for each
// control point. Clamped knots (degree + 1 equal ones at each end) make the
// curve start and end on the first and last control points; unclamped ones
// (uniform, as closed periodic curves have) are drawn over the same range.
struct SplineCurve {
  int degree = 3;
  std::span<const double> knots;
  std::span<const Point3> control_points;
  std::span<const double> weights;
};

// Whether `curve` can be evaluated: degree 1 to kMaxSplineDegree, at least
// degree + 1 control points, the knot and weight counts above, knots
// nondecreasing with knots[degree] < knots[control points], weights
// positive, every value finite.
bool spline_is_valid(const SplineCurve& curve);

// The range of parameters over which the curve is drawn: from
// knots[degree] to knots[number of control points]. Requires a valid curve.
double spline_begin(const SplineCurve& curve);
double spline_end(const SplineCurve& curve);

// Returns the curve's point at parameter u, brought into the drawn range
// first; at the end of the range, the limit from inside it. Evaluated by de
// Boor's algorithm on homogeneous points (x w, y w, z w, w). Requires a
// valid curve; the point may still overflow to infinity for huge values.
Point3 spline_point(const SplineCurve& curve, double u);

// A control point in homogeneous form: (x w, y w, z w, w). Without
// default values, so that the working arrays of evaluation and flattening
// cost nothing until they are written.
struct WeightedPoint {
  double x;
  double y;
  double z;
  double w;
};

// Fills out[0] to out[degree] with the control points, in homogeneous
// form, of the Bezier curve that the knot span from knots[k] to knots[k+1]
// draws: the curve's blossom at degree - i copies of knots[k] and i copies
// of knots[k+1] for out[i]. Requires a valid curve, degree <= k < control
// points, a span that is not empty and room for degree + 1 points.
void span_bezier_points(const SplineCurve& curve, std::size_t k, std::span<WeightedPoint> out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_SPLINE_EVALUATION_H_
