// Test helpers for filled areas: building loops and judging points against
// them by direct ray casting, independently of the sweep.
#ifndef TRAVO_GEOMETRY_REGION_TEST_SHAPES_H_
#define TRAVO_GEOMETRY_REGION_TEST_SHAPES_H_

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "geometry/region_loops.h"

namespace travo {
namespace testing {

using Polygon = std::vector<Point2>;

inline Loops loops_of(std::initializer_list<Polygon> polygons) {
  Loops loops;
  for (const Polygon& polygon : polygons) {
    for (Point2 p : polygon) loops.add_point(p);
    loops.close_loop();
  }
  return loops;
}

// A regular polygon of count corners around center, the first at angle
// start (radians), running counter-clockwise or clockwise.
inline Polygon regular_polygon(Point2 center, double radius, int count, double start, bool clockwise) {
  Polygon polygon;
  for (int i = 0; i < count; ++i) {
    double a = start + (clockwise ? -1 : 1) * 2 * std::numbers::pi * i / count;
    polygon.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
  return polygon;
}

inline double regular_polygon_area(double radius, int count) {
  return count / 2.0 * radius * radius * std::sin(2 * std::numbers::pi / count);
}

inline Polygon rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Calls visit(a, b) for every edge of every loop.
template <typename Visit>
void for_each_edge(const Loops& loops, Visit&& visit) {
  std::size_t begin = 0;
  for (std::size_t end : loops.loop_ends) {
    for (std::size_t i = begin; i < end; ++i) {
      visit(loops.points[i], loops.points[i + 1 < end ? i + 1 : begin]);
    }
    begin = end;
  }
}

// True if a ray from p towards +x crosses the loops an odd number of times.
inline bool inside_by_ray(const Loops& loops, Point2 p) {
  bool inside = false;
  for_each_edge(loops, [&](Point2 a, Point2 b) {
    if ((a.y > p.y) == (b.y > p.y)) return;
    double x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
    if (x > p.x) inside = !inside;
  });
  return inside;
}

inline double distance_to_boundary(const Loops& loops, Point2 p) {
  double nearest = INFINITY;
  for_each_edge(loops,
                [&](Point2 a, Point2 b) { nearest = std::min(nearest, distance_to_segment(p, a, b)); });
  return nearest;
}

inline double turn(Point2 a, Point2 b, Point2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// True if segments pq and ab cross at a point that lies inside both by more
// than margin of their lengths: touching ends and runs along each other are
// not crossings.
inline bool segments_cross(Point2 p, Point2 q, Point2 a, Point2 b, double margin = 1e-9) {
  Point2 pq{q.x - p.x, q.y - p.y}, ab{b.x - a.x, b.y - a.y}, pa{a.x - p.x, a.y - p.y};
  double denominator = pq.x * ab.y - pq.y * ab.x;
  if (std::fabs(denominator) <= 1e-12 * std::hypot(pq.x, pq.y) * std::hypot(ab.x, ab.y)) return false;
  double on_pq = (pa.x * ab.y - pa.y * ab.x) / denominator;
  double on_ab = (pa.x * pq.y - pa.y * pq.x) / denominator;
  return on_pq > margin && on_pq < 1 - margin && on_ab > margin && on_ab < 1 - margin;
}

}  // namespace testing
}  // namespace travo

#endif  // TRAVO_GEOMETRY_REGION_TEST_SHAPES_H_
