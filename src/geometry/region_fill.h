// Solid fill of an area bounded by closed loops, as SOLID corners.
#ifndef TRAVO_GEOMETRY_REGION_FILL_H_
#define TRAVO_GEOMETRY_REGION_FILL_H_

#include <array>
#include <cstddef>
#include <vector>

#include "geometry/region_loops.h"

namespace travo {

// The four corners of one SOLID in the order the entity stores them. Its
// outline is drawn 1-2-4-3, so a trapezoid with corners a (bottom left),
// b (bottom right), c (top right) and d (top left) is stored a, b, d, c. A
// triangle stores its last corner twice (corner 3 == corner 4): a, b, d, d
// with its tip up (c == d), a, c, d, d with its tip down (a == b). Either
// way the outline runs counter-clockwise.
struct SolidCorners {
  std::array<Point2, 4> corners;
};

// The most work one fill may do, counted as band crossings: each band of
// the sweep costs one unit for each loop edge that spans it, plus one. A
// fill that needs more is refused. A few hundred loops of a few thousand
// points each fit within it; what passes it is, in practice, a boundary
// that crosses itself hundreds of thousands of times.
constexpr std::size_t kMaxRegionWork = std::size_t{1} << 25;

// A piece of the area between two heights, bounded left and right by two
// loop edges; the working unit of the sweep.
struct Trapezoid {
  double bottom_y;
  double top_y;
  double bottom_left_x;
  double bottom_right_x;
  double top_left_x;
  double top_right_x;
  std::size_t left_edge;
  std::size_t right_edge;
};

// Where one edge crosses the band being cut.
struct BandCrossing {
  double middle_x;
  double slope;
  double bottom_x;
  double top_x;
  std::size_t edge;
};

// Working storage of the sweep, kept by the caller and reused from one area
// to the next so that a fill allocates only when an area is larger than any
// before it.
struct RegionScratch {
  std::vector<RegionEdge> edges;
  std::vector<double> heights;
  std::vector<std::size_t> active;
  std::vector<BandCrossing> crossings;
  std::vector<Trapezoid> band;
  std::vector<Trapezoid> open;
  std::vector<bool> open_extended;
};

// Clears out and fills it with SOLIDs that do not overlap and whose union
// is the area the loops bound by the odd-even rule: horizontal trapezoids
// and triangles, each joined with the one above it where the two share
// their whole common side and continue the same side lines. Loops may
// touch, cross themselves and each other, repeat points or have no area.
// Returns false, with out empty, if the loops are not usable
// (loops_usable) or the fill would need more than kMaxRegionWork.
bool fill_region(RegionScratch& scratch, const Loops& loops, std::vector<SolidCorners>& out);

// Sets area to the area the loops bound by the odd-even rule, islands and
// self-crossings included. Returns false, with area 0, on the same terms as
// fill_region.
bool odd_even_area(RegionScratch& scratch, const Loops& loops, double& area);

// The area of a SOLID as its outline 1-2-4-3 encloses it; positive when the
// outline runs counter-clockwise.
double solid_area(const SolidCorners& solid);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_REGION_FILL_H_
