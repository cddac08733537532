// Closed boundary loops of a filled area, and the edges that fills sweep.
#ifndef TRAVO_GEOMETRY_REGION_LOOPS_H_
#define TRAVO_GEOMETRY_REGION_LOOPS_H_

#include <cstddef>
#include <vector>

#include "geometry/curve_math.h"

namespace travo {

// A set of closed loops held flat, so that one caller reuses the storage from
// one filled area to the next. Loop i is points[loop_ends[i - 1]] up to
// points[loop_ends[i]] (the first loop starts at 0); its last point joins
// back to its first, which is not repeated. Outer boundaries and islands
// come mixed in any orientation: a point belongs to the area when a ray from
// it crosses the loops an odd number of times.
struct Loops {
  std::vector<Point2> points;
  std::vector<std::size_t> loop_ends;

  void clear() {
    points.clear();
    loop_ends.clear();
  }
  void add_point(Point2 p) { points.push_back(p); }
  // Ends the loop made of the points added since the last one ended.
  void close_loop() { loop_ends.push_back(points.size()); }
};

// The most points a set of loops may have in all; more are refused, which
// bounds the work and memory of one fill.
constexpr std::size_t kMaxRegionPoints = std::size_t{1} << 18;

// The largest coordinate magnitude accepted, so that differences and
// products of coordinates stay finite.
constexpr double kMaxRegionCoordinate = 1e100;

// Returns true if every coordinate is finite and within
// kMaxRegionCoordinate, there are at most kMaxRegionPoints points, and the
// loop ends rise and end at the last point.
bool loops_usable(const Loops& loops);

// An edge of a loop that is not horizontal, its lower end first:
// low.y < high.y.
struct RegionEdge {
  Point2 low;
  Point2 high;
};

// Clears out and fills it with every edge of the loops that is not
// horizontal, sorted by the y of the lower end. Horizontal edges, repeated
// points included, are left out: they never decide whether a point is inside.
void collect_edges(const Loops& loops, std::vector<RegionEdge>& out);

// The x where the edge's line meets height y; exactly the end's x at the y
// of either end, so that edges meeting at a point agree there.
double edge_x_at(const RegionEdge& edge, double y);

// The signed shoelace area of one loop of count points (positive when
// counter-clockwise).
double shoelace_area(const Point2* points, std::size_t count);

// The largest coordinate magnitude in the loops (0 when there are none).
double largest_coordinate(const Loops& loops);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_REGION_LOOPS_H_
