// Pattern fill: each family's lines are swept across the area in the
// family's own frame, and their dashes laid along the pieces inside.
#include "geometry/pattern_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace travo {
namespace {

struct Budget {
  std::size_t lines = kMaxPatternLines;
  std::size_t crossings = kMaxPatternCrossings;
  std::size_t pieces = kMaxPatternPieces;
};

// Takes units from one bound of the budget; returns false when there are
// not enough left.
bool spend(std::size_t& left, std::size_t units) {
  if (units > left) return false;
  left -= units;
  return true;
}

// A family's frame: along runs with its lines, across from one line
// towards the next. In it a point is (u, v) = (p . along, p . across), and
// each line is one height v.
struct Frame {
  Point2 along;
  Point2 across;
};

Frame frame_of(double angle) {
  double radians = angle * std::numbers::pi / 180;
  double c = std::cos(radians), s = std::sin(radians);
  return {{c, s}, {-s, c}};
}

Point2 from_frame(const Frame& f, double u, double v) {
  return {u * f.along.x + v * f.across.x, u * f.along.y + v * f.across.y};
}

bool value_usable(double value) { return std::isfinite(value) && std::fabs(value) <= kMaxRegionCoordinate; }

bool point_usable(Point2 p) { return value_usable(p.x) && value_usable(p.y); }

// The length of one repeat of the dashes, 0 for a continuous line, or a
// negative number when the dashes are not usable.
double dash_period(const PatternLine& line) {
  double period = 0;
  for (double dash : line.dashes) {
    if (!value_usable(dash)) return -1;
    period += std::fabs(dash);
  }
  if (!line.dashes.empty() && !(period > 0)) return -1;
  return period;
}

bool draws_nothing(const PatternLine& line) {
  return !line.dashes.empty() &&
         std::all_of(line.dashes.begin(), line.dashes.end(), [](double d) { return d < 0; });
}

// One family as the sweep walks it: line k lies at v = first_v + k * step
// and its dashes start at u = origin_u + k * shift.
struct Family {
  const PatternLine* line;
  Frame frame;
  double period;
  double first_v;
  double step;
  double origin_u;
  double shift;
};

void turn_loops(const Loops& loops, const Frame& f, Loops& turned) {
  turned.points.clear();
  for (Point2 p : loops.points) turned.points.push_back({dot(p, f.along), dot(p, f.across)});
  turned.loop_ends = loops.loop_ends;
}

// Appends the segment from u = start to u = end on the line at height v.
void add_piece(const Family& family, double v, double start, double end, std::vector<Segment2>& out) {
  out.push_back({from_frame(family.frame, start, v), from_frame(family.frame, end, v)});
}

// Lays the dashes of the line through origin_u at height v along the piece
// of it from u = low to u = high that lies inside the area.
bool add_dashes(const Family& family, double v, double origin_u, double low, double high, Budget& budget,
                std::vector<Segment2>& out) {
  const std::vector<double>& dashes = family.line->dashes;
  if (dashes.empty()) {
    if (!spend(budget.pieces, 1)) return false;
    add_piece(family, v, low, high, out);
    return true;
  }
  double repeats = std::floor((high - low) / family.period) + 2;
  if (!(repeats * dashes.size() <= budget.pieces)) return false;
  double first = std::floor((low - origin_u) / family.period);
  for (double repeat = first;; ++repeat) {
    double at = origin_u + repeat * family.period;
    if (at >= high) return true;
    for (double dash : dashes) {
      if (!spend(budget.pieces, 1)) return false;
      double end = at + std::fabs(dash);
      if (dash > 0 && end > low && at < high) {
        add_piece(family, v, std::max(at, low), std::min(end, high), out);
      } else if (dash == 0 && at >= low && at <= high) {
        add_piece(family, v, at, at, out);
      }
      at = end;
    }
  }
}

// Leaves in scratch.active the edges that the line at height v crosses,
// counting an edge from its lower end up to but not including its upper
// end, so that a line through a corner is counted once or not at all.
void update_active(PatternScratch& scratch, std::size_t& next_edge, double v) {
  while (next_edge < scratch.edges.size() && scratch.edges[next_edge].low.y <= v) {
    scratch.active.push_back(next_edge++);
  }
  std::erase_if(scratch.active, [&](std::size_t e) { return scratch.edges[e].high.y <= v; });
}

// Adds the pieces inside the area of the family's line k, at height v.
bool add_line(PatternScratch& scratch, const Family& family, double k, double v, Budget& budget,
              std::vector<Segment2>& out) {
  if (!spend(budget.crossings, scratch.active.size())) return false;
  scratch.crossings.clear();
  for (std::size_t e : scratch.active) scratch.crossings.push_back(edge_x_at(scratch.edges[e], v));
  std::sort(scratch.crossings.begin(), scratch.crossings.end());
  double origin_u = family.origin_u + k * family.shift;
  for (std::size_t i = 0; i + 1 < scratch.crossings.size(); i += 2) {
    double low = scratch.crossings[i], high = scratch.crossings[i + 1];
    if (low < high && !add_dashes(family, v, origin_u, low, high, budget, out)) return false;
  }
  return true;
}

// The lowest and highest v of the turned loops.
void extent_of(const Loops& turned, double& low, double& high) {
  low = INFINITY;
  high = -INFINITY;
  for (Point2 p : turned.points) {
    low = std::min(low, p.y);
    high = std::max(high, p.y);
  }
}

// Sweeps the family's lines across the area from its lowest v to its
// highest.
bool sweep_family(PatternScratch& scratch, const Family& family, Budget& budget, std::vector<Segment2>& out) {
  double low, high;
  extent_of(scratch.turned, low, high);
  if (!(low <= high)) return true;
  double k_low = std::ceil((family.step > 0 ? low - family.first_v : high - family.first_v) / family.step);
  double k_high = std::floor((family.step > 0 ? high - family.first_v : low - family.first_v) / family.step);
  if (k_high < k_low) return true;
  if (!(k_high - k_low + 1 <= budget.lines)) return false;
  auto count = static_cast<std::size_t>(k_high - k_low + 1);
  budget.lines -= count;
  collect_edges(scratch.turned, scratch.edges);
  scratch.active.clear();
  std::size_t next_edge = 0;
  for (std::size_t j = 0; j < count; ++j) {
    double k = family.step > 0 ? k_low + j : k_high - j;
    double v = family.first_v + k * family.step;
    update_active(scratch, next_edge, v);
    if (!add_line(scratch, family, k, v, budget, out)) return false;
  }
  return true;
}

bool fill_family(PatternScratch& scratch, const Loops& loops, const PatternLine& line, Budget& budget,
                 std::vector<Segment2>& out) {
  double period = dash_period(line);
  if (!std::isfinite(line.angle) || !point_usable(line.base) || !point_usable(line.offset) || period < 0) {
    return false;
  }
  Frame frame = frame_of(line.angle);
  Family family{&line,
                frame,
                period,
                dot(line.base, frame.across),
                dot(line.offset, frame.across),
                dot(line.base, frame.along),
                dot(line.offset, frame.along)};
  if (family.step == 0) return false;
  if (draws_nothing(line)) return true;
  turn_loops(loops, frame, scratch.turned);
  return sweep_family(scratch, family, budget, out);
}

}  // namespace

bool fill_pattern(PatternScratch& scratch, const Loops& loops, std::span<const PatternLine> lines,
                  std::vector<Segment2>& out) {
  out.clear();
  Budget budget;
  bool done = loops_usable(loops);
  for (std::size_t i = 0; done && i < lines.size(); ++i) {
    done = fill_family(scratch, loops, lines[i], budget, out);
  }
  if (!done) out.clear();
  return done;
}

}  // namespace travo
