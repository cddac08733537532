// Solid fill by a horizontal sweep: the area between consecutive loop
// heights is cut into trapezoids, which are joined upwards where they line up.
#include "geometry/region_fill.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace travo {
namespace {

// Two edges whose order at a band's bottom or top differs from their order
// at its middle by no more than this share of the largest coordinate are
// taken to meet at the band's end rather than cross inside it.
constexpr double kOrderTolerance = 64 * DBL_EPSILON;

// Takes units of work from budget; returns false when there is not enough.
bool spend(std::size_t& budget, std::size_t units) {
  if (units > budget) return false;
  budget -= units;
  return true;
}

// Makes scratch.heights the distinct heights of the edge ends, rising.
void collect_heights(RegionScratch& scratch) {
  scratch.heights.clear();
  for (const RegionEdge& edge : scratch.edges) {
    scratch.heights.push_back(edge.low.y);
    scratch.heights.push_back(edge.high.y);
  }
  std::sort(scratch.heights.begin(), scratch.heights.end());
  scratch.heights.erase(std::unique(scratch.heights.begin(), scratch.heights.end()), scratch.heights.end());
}

// Leaves in scratch.active the edges that span the band starting at y,
// given the edges before next_edge were taken in earlier; moves next_edge on.
void update_active(RegionScratch& scratch, std::size_t& next_edge, double y) {
  while (next_edge < scratch.edges.size() && scratch.edges[next_edge].low.y <= y) {
    scratch.active.push_back(next_edge++);
  }
  std::erase_if(scratch.active, [&](std::size_t e) { return scratch.edges[e].high.y <= y; });
}

bool crosses_before(const BandCrossing& a, const BandCrossing& b) {
  if (a.middle_x != b.middle_x) return a.middle_x < b.middle_x;
  return a.slope < b.slope;
}

// Sorts crossings that are mostly in order already, as they are from one
// band to the next, by insertion; falls back on a full sort when that would
// take too many moves.
void sort_crossings(std::vector<BandCrossing>& crossings) {
  std::size_t moves_left = 4 * crossings.size() + 16;
  for (std::size_t i = 1; i < crossings.size(); ++i) {
    BandCrossing moving = crossings[i];
    std::size_t j = i;
    for (; j > 0 && crosses_before(moving, crossings[j - 1]); --j) {
      if (moves_left-- == 0) {
        crossings[j] = moving;
        std::sort(crossings.begin(), crossings.end(), crosses_before);
        return;
      }
      crossings[j] = crossings[j - 1];
    }
    crossings[j] = moving;
  }
}

// Fills scratch.crossings with where the active edges cross the band from
// bottom to top, in their left-to-right order at the band's middle; edges
// that meet there are ordered as they run above it. Leaves scratch.active
// in that order, so that the next band starts nearly sorted.
void measure_crossings(RegionScratch& scratch, double bottom, double top) {
  scratch.crossings.clear();
  double middle = bottom + (top - bottom) / 2;
  for (std::size_t e : scratch.active) {
    const RegionEdge& edge = scratch.edges[e];
    double slope = (edge.high.x - edge.low.x) / (edge.high.y - edge.low.y);
    scratch.crossings.push_back(
        {edge_x_at(edge, middle), slope, edge_x_at(edge, bottom), edge_x_at(edge, top), e});
  }
  sort_crossings(scratch.crossings);
  for (std::size_t i = 0; i < scratch.crossings.size(); ++i) {
    scratch.active[i] = scratch.crossings[i].edge;
  }
}

// The height strictly inside the band where left, ordered before right at
// the middle, crosses it; or top when they do not change order in the band.
double crossing_height(const BandCrossing& left, const BandCrossing& right, double bottom, double top,
                       double tolerance) {
  bool swapped = left.bottom_x - right.bottom_x > tolerance || left.top_x - right.top_x > tolerance;
  if (!swapped) return top;
  double closing = (left.top_x - left.bottom_x) - (right.top_x - right.bottom_x);
  if (closing == 0) return top;
  double y = bottom + (right.bottom_x - left.bottom_x) / closing * (top - bottom);
  return y > bottom && y < top ? y : top;
}

// The lowest height inside the band where two neighbouring crossings change
// order, or top when none do: below it the order is the same throughout.
double first_order_change(const RegionScratch& scratch, double bottom, double top, double tolerance) {
  double lowest = top;
  for (std::size_t i = 0; i + 1 < scratch.crossings.size(); ++i) {
    lowest = std::min(
        lowest, crossing_height(scratch.crossings[i], scratch.crossings[i + 1], bottom, top, tolerance));
  }
  return lowest;
}

// Lowers top until no two edges change order between bottom and top,
// leaving scratch.crossings measured for that band. Returns false if the
// work would exceed what is left of budget.
bool narrow_to_first_crossing(RegionScratch& scratch, double bottom, double tolerance, std::size_t& budget,
                              double& top) {
  for (;;) {
    if (!spend(budget, 1 + scratch.active.size())) return false;
    measure_crossings(scratch, bottom, top);
    double change = first_order_change(scratch, bottom, top, tolerance);
    if (change >= top) return true;
    top = change;
  }
}

// Fills scratch.band with the trapezoids between the first and second
// crossing, the third and fourth and so on, leaving out those with no area.
// Sides that swap by rounding at an end are made to meet there.
void cut_band(RegionScratch& scratch, double bottom, double top) {
  scratch.band.clear();
  const std::vector<BandCrossing>& c = scratch.crossings;
  for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
    Trapezoid t{bottom,         top,       c[i].bottom_x, c[i + 1].bottom_x, c[i].top_x,
                c[i + 1].top_x, c[i].edge, c[i + 1].edge};
    if (t.bottom_left_x > t.bottom_right_x) {
      t.bottom_left_x = t.bottom_right_x = t.bottom_left_x + (t.bottom_right_x - t.bottom_left_x) / 2;
    }
    if (t.top_left_x > t.top_right_x) {
      t.top_left_x = t.top_right_x = t.top_left_x + (t.top_right_x - t.top_left_x) / 2;
    }
    if (t.bottom_left_x == t.bottom_right_x && t.top_left_x == t.top_right_x) continue;
    scratch.band.push_back(t);
  }
}

// Sweeps the loops' area upwards, calling band_done after each band is cut
// into scratch.band (empty where the band holds no area) and once more with
// scratch.band empty at the end. Returns false if the work would exceed
// kMaxRegionWork.
template <typename BandDone>
bool sweep_region(RegionScratch& scratch, const Loops& loops, BandDone&& band_done) {
  collect_edges(loops, scratch.edges);
  collect_heights(scratch);
  scratch.active.clear();
  double tolerance = kOrderTolerance * largest_coordinate(loops);
  std::size_t budget = kMaxRegionWork;
  std::size_t next_edge = 0;
  for (std::size_t i = 0; i + 1 < scratch.heights.size(); ++i) {
    update_active(scratch, next_edge, scratch.heights[i]);
    double bottom = scratch.heights[i];
    double end = scratch.heights[i + 1];
    while (bottom < end) {
      double top = end;
      if (!narrow_to_first_crossing(scratch, bottom, tolerance, budget, top)) return false;
      cut_band(scratch, bottom, top);
      band_done();
      bottom = top;
    }
  }
  scratch.band.clear();
  band_done();
  return true;
}

double cross(Point2 a, Point2 b, Point2 c) { return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x); }

// True if a side from bottom through middle to top runs on one line: the
// same edge, or two edges in line.
bool side_continues(std::size_t lower_edge, std::size_t upper_edge, Point2 bottom, Point2 middle,
                    Point2 top) {
  return lower_edge == upper_edge || cross(bottom, middle, top) == 0;
}

// True if upper sits on lower's whole top side and both sides run on, so
// that the two make one trapezoid.
bool can_join(const Trapezoid& lower, const Trapezoid& upper) {
  if (lower.top_y != upper.bottom_y) return false;
  if (lower.top_left_x != upper.bottom_left_x || lower.top_right_x != upper.bottom_right_x) {
    return false;
  }
  if (!(lower.top_left_x < lower.top_right_x)) return false;
  return side_continues(lower.left_edge, upper.left_edge, {lower.bottom_left_x, lower.bottom_y},
                        {lower.top_left_x, lower.top_y}, {upper.top_left_x, upper.top_y}) &&
         side_continues(lower.right_edge, upper.right_edge, {lower.bottom_right_x, lower.bottom_y},
                        {lower.top_right_x, lower.top_y}, {upper.top_right_x, upper.top_y});
}

SolidCorners solid_of(const Trapezoid& t) {
  Point2 a{t.bottom_left_x, t.bottom_y};
  Point2 b{t.bottom_right_x, t.bottom_y};
  Point2 c{t.top_right_x, t.top_y};
  Point2 d{t.top_left_x, t.top_y};
  if (a == b) return {{a, c, d, d}};
  return {{a, b, d, c}};
}

// Joins each trapezoid of the new band to the open one below it where they
// line up, writes out the open ones that were not joined, and makes the new
// band the open one.
void join_band(RegionScratch& scratch, std::vector<SolidCorners>& out) {
  scratch.open_extended.assign(scratch.open.size(), false);
  std::size_t i = 0;
  for (Trapezoid& t : scratch.band) {
    while (i < scratch.open.size() && scratch.open[i].top_left_x < t.bottom_left_x) ++i;
    if (i < scratch.open.size() && can_join(scratch.open[i], t)) {
      const Trapezoid& lower = scratch.open[i];
      t.bottom_y = lower.bottom_y;
      t.bottom_left_x = lower.bottom_left_x;
      t.bottom_right_x = lower.bottom_right_x;
      scratch.open_extended[i] = true;
      ++i;
    }
  }
  for (std::size_t j = 0; j < scratch.open.size(); ++j) {
    if (!scratch.open_extended[j]) out.push_back(solid_of(scratch.open[j]));
  }
  std::swap(scratch.open, scratch.band);
}

double trapezoid_area(const Trapezoid& t) {
  double widths = (t.bottom_right_x - t.bottom_left_x) + (t.top_right_x - t.top_left_x);
  return (t.top_y - t.bottom_y) * widths / 2;
}

}  // namespace

bool fill_region(RegionScratch& scratch, const Loops& loops, std::vector<SolidCorners>& out) {
  out.clear();
  scratch.open.clear();
  auto band_done = [&] { join_band(scratch, out); };
  if (loops_usable(loops) && sweep_region(scratch, loops, band_done)) return true;
  out.clear();
  return false;
}

bool odd_even_area(RegionScratch& scratch, const Loops& loops, double& area) {
  area = 0;
  auto band_done = [&] {
    for (const Trapezoid& t : scratch.band) area += trapezoid_area(t);
  };
  if (loops_usable(loops) && sweep_region(scratch, loops, band_done)) return true;
  area = 0;
  return false;
}

double solid_area(const SolidCorners& solid) {
  const std::array<Point2, 4>& c = solid.corners;
  Point2 outline[4] = {c[0], c[1], c[3], c[2]};
  return shoelace_area(outline, 4);
}

}  // namespace travo
