// HATCH boundary paths read group by group and flattened into loops.
#include "later/hatch_boundary.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "later/boundary_curves.h"

namespace travo {
namespace {

// Groups of one path's source objects: their number, then their handles.
constexpr int kSourceCount = 97;
constexpr int kSourceHandle = 330;

// Points this close, as a share of their coordinates' size, are one point:
// the end of an arc, worked out from its angles, and the exact end of the
// edge before it.
constexpr double kSamePointShare = 1e-12;

// The size never drops below 1, so near the origin the margin is a plain 1e-12, while coordinates
// around 1000 may differ by 1e-9.
bool same_point(Point2 a, Point2 b) {
  double size = std::max({1.0, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
  return std::fabs(a.x - b.x) <= kSamePointShare * size && std::fabs(a.y - b.y) <= kSamePointShare * size;
}

// Builds one loop out of the points of its edges.
class LoopBuilder {
 public:
  // Remembers where this loop begins in the shared point list, so that its first point is never
  // compared with the last point of the loop before.
  explicit LoopBuilder(Loops& loops) : loops_(loops), start_(loops.points.size()) {}

  // Appends `points`, from the edge's start to its end; backwards when
  // `may_turn` and its end rather than its start meets the loop's last
  // point. A point on the one before is taken once (same_point). Returns false when the
  // loops would pass kMaxRegionPoints.
  bool append(const std::vector<Point2>& points, bool may_turn);
  // Ends the loop; returns false when it has no points.
  bool close();

 private:
  // Adds `p` unless it is the loop's last point; the point kept is the
  // one added first.
  void add(Point2 p) {
    if (loops_.points.size() == start_ || !same_point(loops_.points.back(), p)) loops_.add_point(p);
  }

  Loops& loops_;
  std::size_t start_;
};

// The loop's first edge has no point to meet and keeps its direction. After that the nearer end
// decides: with the loop at (5,0), an edge from (9,0) to (5,0) has its end at distance 0 and its
// start at 4, so it goes in backwards. A tie keeps the direction given.
bool LoopBuilder::append(const std::vector<Point2>& points, bool may_turn) {
  if (points.empty()) return true;
  bool backwards = false;
  if (may_turn && loops_.points.size() > start_) {
    Point2 last = loops_.points.back();
    backwards = distance(last, points.back()) < distance(last, points.front());
  }
  if (backwards) {
    for (auto p = points.rbegin(); p != points.rend(); ++p) add(*p);
  } else {
    for (Point2 p : points) add(p);
  }
  // Checked after the points went in, so on false the loops already hold more than the limit; the
  // callers then give up the whole boundary.
  return loops_.points.size() <= kMaxRegionPoints;
}

// Drops a last point that repeats the first, as the closing side is implied. A loop of one point
// is left alone, and one without points records no loop end.
bool LoopBuilder::close() {
  if (loops_.points.size() > start_ + 1 && same_point(loops_.points.back(), loops_.points[start_])) {
    loops_.points.pop_back();
  }
  if (loops_.points.size() == start_) return false;
  loops_.close_loop();
  return true;
}

// The y code is the x code plus 10. When y is missing the cursor has already moved past x, so a
// false return cannot simply be tried again.
bool take_point(GroupCursor& cursor, int x_code, Point2& p) {
  return cursor.take_real(x_code, p.x) && cursor.take_real(x_code + 10, p.y);
}

// An absent or unreadable group gives the fallback and leaves the cursor where it is, because
// take_integer writes the value only on success.
bool take_flag(GroupCursor& cursor, int code, bool fallback) {
  long value = fallback ? 1 : 0;
  cursor.take_integer(code, value);
  return value != 0;
}

// The run of 330s itself decides where to stop; the announced count is read only to get past it.
void skip_source_objects(GroupCursor& cursor) {
  long count = 0;
  cursor.take_integer(kSourceCount, count);
  while (cursor.code() == kSourceHandle) cursor.skip();
}

bool read_polyline_path(GroupCursor& cursor, double tolerance, BoundaryWork& work, LoopBuilder& loop) {
  take_flag(cursor, 72, false);  // the bulge flag: a 42 is read wherever it stands
  bool closed = take_flag(cursor, 73, true);
  long count = 0;
  if (!cursor.take_integer(93, count) || count < 0) return false;
  work.vertices.clear();
  for (long i = 0; i < count; ++i) {
    Point2 p;
    double bulge = 0.0;
    if (!take_point(cursor, 10, p)) return false;
    // A bulge is optional, but one that is there with an unusable value ends the reading.
    if (cursor.code() == 42 && !cursor.take_real(42, bulge)) return false;
    work.vertices.push_back({p.x, p.y, bulge});
  }
  const std::size_t n = work.vertices.size();
  for (std::size_t i = 0; i < n; ++i) {
    const BulgeVertex& a = work.vertices[i];
    // The index wraps, so with 4 vertices the last segment joins vertex 3 to vertex 0. An open
    // path gets that segment too, but straight, since its bulge is set to zero.
    const BulgeVertex& b = work.vertices[(i + 1) % n];
    double bulge = i + 1 < n || closed ? a.bulge : 0.0;
    if (!flatten_bulge({a.x, a.y}, {b.x, b.y}, bulge, tolerance, work.curve, work.edge) ||
        !loop.append(work.edge, false)) {
      return false;
    }
  }
  return true;
}

bool read_line_edge(GroupCursor& cursor, BoundaryWork& work) {
  Point2 start, end;
  if (!take_point(cursor, 10, start) || !take_point(cursor, 11, end)) return false;
  work.edge = {start, end};
  return true;
}

// Centre, radius and both angles must come in this order; only the direction may be missing, which
// then counts as counter-clockwise.
bool read_arc_edge(GroupCursor& cursor, double tolerance, BoundaryWork& work) {
  ArcEdge arc;
  if (!take_point(cursor, 10, arc.centre) || !cursor.take_real(40, arc.radius) ||
      !cursor.take_real(50, arc.start_angle) || !cursor.take_real(51, arc.end_angle)) {
    return false;
  }
  arc.counter_clockwise = take_flag(cursor, 73, true);
  return flatten_arc_edge(arc, tolerance, work.curve, work.edge);
}

bool read_ellipse_edge(GroupCursor& cursor, double tolerance, BoundaryWork& work) {
  EllipseEdge ellipse;
  if (!take_point(cursor, 10, ellipse.centre) || !take_point(cursor, 11, ellipse.major) ||
      !cursor.take_real(40, ellipse.ratio) || !cursor.take_real(50, ellipse.start_angle) ||
      !cursor.take_real(51, ellipse.end_angle)) {
    return false;
  }
  ellipse.counter_clockwise = take_flag(cursor, 73, true);
  return flatten_ellipse_edge(ellipse, tolerance, work.curve, work.edge);
}

// The fit points of a spline edge (97 and 11/21s): a 97 is theirs when fit
// points or tangents, or the path's own 97, follow it; otherwise it counts
// the path's source objects.
bool read_fit_points(GroupCursor& cursor, BoundaryWork& work) {
  // Looks one group further without moving. A 97 followed by a 330 stays in place for
  // skip_source_objects, while of two 97s in a row the first is the fit count.
  int after = cursor.code_ahead(1);
  if (cursor.code() != 97 || (after != 11 && after != 12 && after != 13 && after != kSourceCount)) {
    return true;
  }
  long count = 0;
  if (!cursor.take_integer(97, count) || count < 0) return false;
  for (long i = 0; i < count; ++i) {
    Point2 p;
    if (!take_point(cursor, 11, p)) return false;
    work.fit_points.push_back({p.x, p.y, 0.0});
  }
  return true;
}

std::optional<Point3> take_tangent(GroupCursor& cursor, int x_code) {
  Point2 t;
  if (cursor.code() != x_code || !take_point(cursor, x_code, t)) return std::nullopt;
  return Point3{t.x, t.y, 0.0};
}

bool read_spline_edge(GroupCursor& cursor, double tolerance, BoundaryWork& work) {
  long degree = 0, knot_count = 0, control_count = 0;
  if (!cursor.take_integer(94, degree)) return false;
  bool rational = take_flag(cursor, 73, false);
  bool periodic = take_flag(cursor, 74, false);
  if (!cursor.take_integer(95, knot_count) || !cursor.take_integer(96, control_count)) return false;
  // The lists still hold the previous spline's values and are only appended to below, and
  // read_fit_points may return without touching its own.
  work.knots.clear();
  work.weights.clear();
  work.control_points.clear();
  work.fit_points.clear();
  for (long i = 0; i < knot_count; ++i) {
    double knot = 0.0;
    if (!cursor.take_real(40, knot)) return false;
    work.knots.push_back(knot);
  }
  for (long i = 0; i < control_count; ++i) {
    Point2 p;
    if (!take_point(cursor, 10, p)) return false;
    work.control_points.push_back({p.x, p.y, 0.0});
    double weight = 1.0;
    // Weights may follow each point or stand together after the last. For two points and then
    // weights 2 and 3, the second point's turn takes 2 and the loop below takes 3, so the order
    // holds either way.
    if (cursor.take_real(42, weight)) work.weights.push_back(weight);
  }
  for (double weight = 1.0; cursor.take_real(42, weight);) work.weights.push_back(weight);
  if (!read_fit_points(cursor, work)) return false;
  SplineEntity spline;
  // Clamped while still a long, so that the narrowing to int cannot change the value: -3 becomes 0
  // and 5000 becomes 1000.
  spline.degree = static_cast<int>(std::clamp(degree, 0L, 1000L));
  spline.flags = (rational ? kSplineRational : 0) | (periodic ? kSplinePeriodic | kSplineClosed : 0);
  spline.knots = work.knots;
  if (!work.weights.empty()) spline.weights = work.weights;
  spline.control_points = work.control_points;
  spline.fit_points = work.fit_points;
  // The cursor only goes forward, so the start tangent has to be taken before the end tangent.
  spline.start_tangent = take_tangent(cursor, 12);
  spline.end_tangent = take_tangent(cursor, 13);
  return flatten_spline_edge(spline, tolerance, work.fitted, work.spline, work.edge);
}

// An unknown type has to fail, since without knowing its groups the start of the next edge could
// not be found.
bool read_edge(GroupCursor& cursor, double tolerance, BoundaryWork& work) {
  long type = 0;
  if (!cursor.take_integer(72, type)) return false;
  switch (type) {
    case kEdgeLine: return read_line_edge(cursor, work);
    case kEdgeCircularArc: return read_arc_edge(cursor, tolerance, work);
    case kEdgeEllipticArc: return read_ellipse_edge(cursor, tolerance, work);
    case kEdgeSpline: return read_spline_edge(cursor, tolerance, work);
    default: return false;
  }
}

bool read_edge_path(GroupCursor& cursor, double tolerance, BoundaryWork& work, LoopBuilder& loop) {
  long count = 0;
  if (!cursor.take_integer(93, count) || count < 0) return false;
  for (long i = 0; i < count; ++i) {
    if (!read_edge(cursor, tolerance, work) || !loop.append(work.edge, true)) return false;
  }
  return true;
}

// Bit 2 of the flags picks the form: flags 3 read a polyline path, flags 1 an edge path.
bool read_path(GroupCursor& cursor, double tolerance, BoundaryWork& work, Loops& loops) {
  long flags = 0;
  if (!cursor.take_integer(92, flags)) return false;
  LoopBuilder loop(loops);
  bool read = (flags & kPathPolyline) != 0 ? read_polyline_path(cursor, tolerance, work, loop)
                                           : read_edge_path(cursor, tolerance, work, loop);
  if (!read) return false;
  skip_source_objects(cursor);
  // Flags are stored only for a path that gave a loop, which keeps path_flags[i] matched to
  // loop_ends[i]; keep_styled_loops depends on it.
  if (loop.close()) work.path_flags.push_back(flags);
  return true;
}

bool selected(long flags, long wanted) { return (flags & wanted) != 0; }

}  // namespace

// A false return can leave loops half built, with points that no loop end covers, so the result is
// usable only on true.
bool read_boundary(GroupCursor& cursor, double tolerance, BoundaryWork& work, Loops& loops) {
  loops.clear();
  work.path_flags.clear();
  long count = 0;
  if (!cursor.take_integer(91, count) || count < 0) return false;
  for (long i = 0; i < count; ++i) {
    if (!read_path(cursor, tolerance, work, loops)) return false;
  }
  return true;
}

void keep_styled_loops(long style, BoundaryWork& work, Loops& loops) {
  // Zero stands for keeping everything. The outer style asks for either of two bits, 1 or 16, so a
  // path with flags 18 stays and one with flags 2 goes.
  long wanted = style == kHatchStyleOuter    ? kPathExternal | kPathOutermost
                : style == kHatchStyleIgnore ? kPathExternal
                                             : 0;
  if (wanted == 0) return;
  if (std::none_of(work.path_flags.begin(), work.path_flags.end(),
                   [wanted](long flags) { return selected(flags, wanted); })) {
    return;
  }
  work.kept.clear();
  std::size_t begin = 0;
  // Each loop runs from the previous end up to its own: ends 4 and 7 make the second loop points 4
  // to 6. The start therefore has to advance past dropped loops too.
  for (std::size_t i = 0; i < loops.loop_ends.size(); ++i) {
    std::size_t end = loops.loop_ends[i];
    if (selected(work.path_flags[i], wanted)) {
      for (std::size_t p = begin; p < end; ++p) work.kept.add_point(loops.points[p]);
      work.kept.close_loop();
    }
    begin = end;
  }
  // Swapping leaves the old storage in work.kept for the next call. The path flags are not
  // filtered, so their indices still refer to the loops as read.
  std::swap(loops, work.kept);
}

}  // namespace travo
