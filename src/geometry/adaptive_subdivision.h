// Splitting a parameter interval in halves until each piece passes a test.
#ifndef TRAVO_GEOMETRY_ADAPTIVE_SUBDIVISION_H_
#define TRAVO_GEOMETRY_ADAPTIVE_SUBDIVISION_H_

#include <array>
#include <cstddef>

namespace travo {

// Halving stops at this depth (a piece 2^-48 of the interval): further
// halves would be lost in rounding, so such a piece is taken as it is.
inline constexpr int kMaxSubdivisionDepth = 48;

// A parameter of a curve and the curve's point there.
template <typename Point>
struct CurveSample {
  double t;
  Point point;
};

// Splits the interval from `begin` to `end` (begin.t < end.t, points already
// evaluated) into halves until `accept(a, b)` holds for each piece from
// sample a to sample b, and calls `emit(a, b)` for the pieces in order of
// increasing parameter. `evaluate(t)` gives the curve's point at t. A piece
// is taken without test once it is kMaxSubdivisionDepth halvings deep or
// its middle parameter rounds onto an end. Returns true when every piece is
// emitted; false as soon as `max_pieces` pieces have been emitted and more
// would follow (the caller retries with a coarser test).
template <typename Point, typename Evaluate, typename Accept, typename Emit>
bool subdivide_adaptively(const CurveSample<Point>& begin, const CurveSample<Point>& end,
                          std::size_t max_pieces, Evaluate&& evaluate, Accept&& accept, Emit&& emit) {
  std::array<CurveSample<Point>, kMaxSubdivisionDepth + 1> ends;  // pending piece ends
  std::size_t pending = 0;
  ends[pending++] = end;
  CurveSample<Point> start = begin;
  std::size_t emitted = 0;
  while (pending > 0) {
    const CurveSample<Point>& stop = ends[pending - 1];
    const double middle = 0.5 * (start.t + stop.t);
    const bool splittable =
        pending <= static_cast<std::size_t>(kMaxSubdivisionDepth) && middle > start.t && middle < stop.t;
    if (splittable && !accept(start, stop)) {
      ends[pending++] = CurveSample<Point>{middle, evaluate(middle)};
      continue;
    }
    if (emitted == max_pieces) return false;
    emit(start, stop);
    ++emitted;
    start = stop;
    --pending;
  }
  return true;
}

}  // namespace travo

#endif  // TRAVO_GEOMETRY_ADAPTIVE_SUBDIVISION_H_
