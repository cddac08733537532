// Checks on boundary loops and the edges taken from them.
#include "geometry/region_loops.h"

#include <algorithm>
#include <cmath>

namespace travo {
namespace {

// The limit itself is accepted. At 1e100 a product of two sums of coordinates is at most 4e200,
// far below the largest double, about 1.8e308.
bool coordinate_usable(double c) { return std::isfinite(c) && std::fabs(c) <= kMaxRegionCoordinate; }

void add_edge(Point2 a, Point2 b, std::vector<RegionEdge>& out) {
  if (a.y < b.y) {
    out.push_back({a, b});
  } else if (b.y < a.y) {
    out.push_back({b, a});
  }
}

}  // namespace

bool loops_usable(const Loops& loops) {
  if (loops.points.size() > kMaxRegionPoints) return false;
  std::size_t previous_end = 0;
  for (std::size_t end : loops.loop_ends) {
    // Equal ends pass, so a loop may be empty; a falling end would make a loop run backwards
    // through the points.
    if (end < previous_end || end > loops.points.size()) return false;
    previous_end = end;
  }
  // Also catches points added after the last closed loop. No points and no loops pass.
  if (previous_end != loops.points.size()) return false;
  return std::all_of(loops.points.begin(), loops.points.end(),
                     [](Point2 p) { return coordinate_usable(p.x) && coordinate_usable(p.y); });
}

void collect_edges(const Loops& loops, std::vector<RegionEdge>& out) {
  out.clear();
  std::size_t begin = 0;
  for (std::size_t end : loops.loop_ends) {
    for (std::size_t i = begin; i < end; ++i) {
      // The last point joins back to the first. A loop of one point joins to itself, and add_edge
      // drops that edge as level.
      std::size_t next = i + 1 < end ? i + 1 : begin;
      add_edge(loops.points[i], loops.points[next], out);
    }
    begin = end;
  }
  std::sort(out.begin(), out.end(),
            [](const RegionEdge& a, const RegionEdge& b) { return a.low.y < b.low.y; });
}

double edge_x_at(const RegionEdge& edge, double y) {
  // The formula below could round away from the stored end, and edges sharing a corner would then
  // disagree there.
  if (y == edge.low.y) return edge.low.x;
  if (y == edge.high.y) return edge.high.x;
  double t = (y - edge.low.y) / (edge.high.y - edge.low.y);
  return edge.low.x + t * (edge.high.x - edge.low.x);
}

double shoelace_area(const Point2* points, std::size_t count) {
  double twice = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Point2& a = points[i];
    const Point2& b = points[i + 1 < count ? i + 1 : 0];
    twice += (a.x - b.x) * (a.y + b.y);
  }
  return twice / 2;
}

double largest_coordinate(const Loops& loops) {
  double largest = 0;
  for (const Point2& p : loops.points) largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
  return largest;
}

}  // namespace travo
