// Pattern fill of an area bounded by closed loops, as line segments.
#ifndef TRAVO_GEOMETRY_PATTERN_LINES_H_
#define TRAVO_GEOMETRY_PATTERN_LINES_H_

#include <cstddef>
#include <span>
#include <vector>

#include "geometry/region_loops.h"

namespace travo {

// One family of parallel pattern lines, already scaled and turned as the
// drawing uses it. Line k of the family passes through base + k * offset
// at angle degrees counter-clockwise from the x axis, and its dashes start
// there and repeat in both directions along the line.
struct PatternLine {
  double angle = 0;
  Point2 base;
  Point2 offset;
  // Drawn lengths (positive), gaps (negative) and dots (0) in turn; empty
  // for a continuous line.
  std::vector<double> dashes;
};

// A piece of a pattern line running in the line's direction; start == end
// for a dot.
struct Segment2 {
  Point2 start;
  Point2 end;
};

// Bounds on one pattern fill, over all its families, so that absurd
// spacings or dash lengths (1e-12 over a large area) cost bounded work and
// memory; a fill that would pass one is refused.
// Pattern lines that cross the area's extent.
constexpr std::size_t kMaxPatternLines = std::size_t{1} << 20;
// Crossings of those lines with the area's boundary.
constexpr std::size_t kMaxPatternCrossings = std::size_t{1} << 22;
// Dash pieces walked inside the area (drawn, gaps and dots alike), and so
// also the most segments a fill makes.
constexpr std::size_t kMaxPatternPieces = std::size_t{1} << 21;

// Working storage of a pattern fill, kept by the caller and reused from one
// area to the next.
struct PatternScratch {
  Loops turned;
  std::vector<RegionEdge> edges;
  std::vector<std::size_t> active;
  std::vector<double> crossings;
};

// Clears out and fills it with the pieces of every pattern line inside the
// area the loops bound by the odd-even rule, family after family, each
// family line after line across the area's whole extent. A line that runs
// along the boundary or only touches a corner may keep the piece on the
// boundary. Returns false, with out empty, if the loops are not usable
// (loops_usable), a family has a coordinate or dash that is not finite,
// dashes that add up to no length, or an offset along its own lines (so
// that all its lines coincide), or the fill would pass one of the bounds
// above.
bool fill_pattern(PatternScratch& scratch, const Loops& loops, std::span<const PatternLine> lines,
                  std::vector<Segment2>& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_PATTERN_LINES_H_
