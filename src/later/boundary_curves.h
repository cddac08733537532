// The curved edges of HATCH boundaries as points in the hatch's plane:
// bulged segments of polyline paths, circular and elliptic arcs, splines.
#ifndef TRAVO_LATER_BOUNDARY_CURVES_H_
#define TRAVO_LATER_BOUNDARY_CURVES_H_

#include <vector>

#include "geometry/curve_math.h"
#include "geometry/spline_flattening.h"

namespace travo {

// Each function fills `out` (cleared first) with points along its curve
// from its start to its end, no chord straying more than the chord
// tolerance from the curve: `tolerance` is a user's chord tolerance, or 0
// for the default for the curve's size (chord_tolerance.h). `curve` is
// working storage. They return false, `out` empty, for a curve that cannot
// be drawn (values not finite, no size, a refused tolerance).

// The arc of a polyline segment from `from` to `to` whose bulge (group 42)
// is `bulge`: the tangent of a quarter of its included angle, positive
// counter-clockwise. The first and last points are `from` and `to`
// exactly; a bulge of 0 gives just those two.
bool flatten_bulge(Point2 from, Point2 to, double bulge, double tolerance, std::vector<Point3>& curve,
                   std::vector<Point2>& out);

// A circular arc edge (type 2): centre, radius and angles in degrees as
// the edge stores them. A clockwise edge (73 = 0) stores its angles as
// their complements (360 - angle): it runs clockwise from -start to -end.
struct ArcEdge {
  Point2 centre;
  double radius = 0;
  double start_angle = 0;
  double end_angle = 360;
  bool counter_clockwise = true;
};
bool flatten_arc_edge(const ArcEdge& edge, double tolerance, std::vector<Point3>& curve,
                      std::vector<Point2>& out);

// An elliptic arc edge (type 3): the end of the major axis relative to
// the centre, the minor axis `ratio` times as long, counter-clockwise of
// it. Its angles, in degrees, are those of the lines from the centre to the
// arc's ends, measured from the major axis in the ellipse's own frame, the
// way ezdxf reads them; clockwise edges store them as complements, as arcs
// do.
struct EllipseEdge {
  Point2 centre;
  Point2 major{1, 0};
  double ratio = 1;
  double start_angle = 0;
  double end_angle = 360;
  bool counter_clockwise = true;
};
bool flatten_ellipse_edge(const EllipseEdge& edge, double tolerance, std::vector<Point3>& curve,
                          std::vector<Point2>& out);

// A spline edge (type 4), its points given with z 0, as flatten_spline
// draws it.
bool flatten_spline_edge(const SplineEntity& spline, double tolerance, FittedSpline& work,
                         SplinePolyline& curve, std::vector<Point2>& out);

}  // namespace travo

#endif  // TRAVO_LATER_BOUNDARY_CURVES_H_
