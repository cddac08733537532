// The boundary of a HATCH: its paths read from their groups and flattened
// into closed loops in the hatch's object coordinates.
#ifndef TRAVO_LATER_HATCH_BOUNDARY_H_
#define TRAVO_LATER_HATCH_BOUNDARY_H_

#include <vector>

#include "geometry/curve_math.h"
#include "geometry/region_loops.h"
#include "geometry/spline_fitting.h"
#include "geometry/spline_flattening.h"
#include "later/group_cursor.h"

namespace travo {

// Bits of a boundary path's type flags (group 92).
inline constexpr long kPathExternal = 1;
inline constexpr long kPathPolyline = 2;
inline constexpr long kPathOutermost = 16;

// Edge types of an edge path (group 72).
inline constexpr long kEdgeLine = 1;
inline constexpr long kEdgeCircularArc = 2;
inline constexpr long kEdgeEllipticArc = 3;
inline constexpr long kEdgeSpline = 4;

// Hatch styles (group 75).
inline constexpr long kHatchStyleNormal = 0;
inline constexpr long kHatchStyleOuter = 1;
inline constexpr long kHatchStyleIgnore = 2;

// Working storage of read_boundary, kept by the caller and reused.
struct BoundaryWork {
  std::vector<BulgeVertex> vertices;
  std::vector<Point3> curve;
  std::vector<Point2> edge;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<Point3> control_points;
  std::vector<Point3> fit_points;
  FittedSpline fitted;
  SplinePolyline spline;
  // The type flags (92) of the path of each loop.
  std::vector<long> path_flags;
  Loops kept;
};

// Reads the boundary paths that begin at `cursor`, on group 91 (their
// number), into `loops` (cleared first): one loop for each path with
// points, in the hatch's object coordinates, with its path's flags in
// `work.path_flags`. Polyline paths (72 bulge flag, 73 closed, 93 vertices
// of 10/20 and 42) close back to their first vertex, along the last
// vertex's bulge when closed. Edge paths (93 edges, each 72 and its groups)
// run from edge to edge; an edge whose end, not its start, meets the end
// of the edge before is taken backwards. Curves are flattened as
// boundary_curves.h says, with `tolerance`. The source objects of a path
// (97 and 330s) are passed over. Leaves the cursor past the last path.
// Returns false when the groups are not the paths that their counts
// announce, a value is not finite, a curve cannot be flattened, or the
// loops would pass kMaxRegionPoints.
bool read_boundary(GroupCursor& cursor, double tolerance, BoundaryWork& work, Loops& loops);

// Keeps the loops that hatch style `style` (75) fills, as ezdxf draws
// them: all for the normal style (and for a style not known); for the
// outer style the loops of paths flagged external or outermost, for
// ignore those flagged external. When no path has the flags asked for,
// all are kept.
void keep_styled_loops(long style, BoundaryWork& work, Loops& loops);

}  // namespace travo

#endif  // TRAVO_LATER_HATCH_BOUNDARY_H_
