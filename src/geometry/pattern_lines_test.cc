// Tests that pattern lines are laid inside the area, spaced and dashed as
// their family says.
#include "geometry/pattern_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <ostream>
#include <string>

#include "geometry/region_test_shapes.h"

namespace travo {
namespace {

using testing::loops_of;
using testing::rectangle;

// Checks fill_pattern by properties, by exact results and by refusal. The fixture fills a square
// with an island at several angles, and its tests then measure the segments along and across the
// family's direction, against chords worked out separately from the fill. The dash cases list each
// expected segment in order, so they also fix the direction and sequence of the output. The last
// tests cover input that must be refused, the bound on the number of lines, and scratch storage
// used again for another area.
constexpr double kAnsi31Spacing = 3.175;

// The ANSI31 family as a drawing stores it: lines at 45 degrees, each the
// next 3.175 units across, turned with them.
PatternLine ansi31(double angle = 45) {
  // The offset is the unit vector across the lines times the spacing, so neighbouring lines are
  // not shifted along each other. At 45 degrees it is about (-2.245, 2.245).
  double radians = angle * std::numbers::pi / 180;
  return {angle, {0, 0}, {-kAnsi31Spacing * std::sin(radians), kAnsi31Spacing * std::cos(radians)}, {}};
}

Loops square_with_island() { return loops_of({rectangle(0, 0, 100, 100), rectangle(30, 30, 70, 70)}); }

// The length of the line {p : p . across = v} inside the axis-aligned box,
// found by clipping the line's parameter range to each slab in turn.
double chord_in_box(Point2 along, Point2 across, double v, Point2 low, Point2 high) {
  // This is the line's point nearest the origin. Both vectors must be unit length and
  // perpendicular, so that the parameter t measures distance along the line. For v = 50 along x
  // and the box from 30 to 70, t runs from 30 to 70 and the chord is 40.
  Point2 origin{v * across.x, v * across.y};
  double t0 = -INFINITY, t1 = INFINITY;
  double starts[2] = {origin.x, origin.y}, steps[2] = {along.x, along.y};
  double lows[2] = {low.x, low.y}, highs[2] = {high.x, high.y};
  for (int axis = 0; axis < 2; ++axis) {
    // At 90 degrees the cosine comes out near 6e-17 instead of 0. The line is then treated as
    // parallel to this slab: it misses the box if it lies outside, and otherwise the slab sets no
    // limit.
    if (std::fabs(steps[axis]) < 1e-15) {
      if (starts[axis] < lows[axis] || starts[axis] > highs[axis]) return 0;
      continue;
    }
    double a = (lows[axis] - starts[axis]) / steps[axis];
    double b = (highs[axis] - starts[axis]) / steps[axis];
    // The line may run towards lower coordinates, so the two ends are put in order before they
    // narrow the range.
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
  }
  // A line that misses the box leaves t1 below t0, which counts as no chord.
  return std::max(0.0, t1 - t0);
}

Point2 midpoint(const Segment2& s) { return {(s.start.x + s.end.x) / 2, (s.start.y + s.end.y) / 2}; }

double length(const Segment2& s) { return std::hypot(s.end.x - s.start.x, s.end.y - s.start.y); }

class PatternAnsi31Test : public ::testing::TestWithParam<double> {
 protected:
  void SetUp() override {
    family_ = ansi31(GetParam());
    ASSERT_TRUE(fill_pattern(scratch_, loops_, {&family_, 1}, segments_));
    // Without segments the loops in the tests would pass with nothing checked.
    ASSERT_FALSE(segments_.empty());
  }
  // The direction is worked out from the angle again here, so the tests do not rely on the fill's
  // own frame.
  Point2 along() const {
    double r = GetParam() * std::numbers::pi / 180;
    return {std::cos(r), std::sin(r)};
  }
  Point2 across() const {
    double r = GetParam() * std::numbers::pi / 180;
    return {-std::sin(r), std::cos(r)};
  }

  Loops loops_ = square_with_island();
  PatternLine family_;
  PatternScratch scratch_;
  std::vector<Segment2> segments_;
};

TEST_P(PatternAnsi31Test, EverySegmentRunsInsideFromBoundaryToBoundary) {
  for (const Segment2& s : segments_) {
    // The three checks work together: both ends lie on the boundary, the middle lies inside the
    // area, and no boundary edge is crossed on the way.
    ASSERT_LT(testing::distance_to_boundary(loops_, s.start), 1e-9);
    ASSERT_LT(testing::distance_to_boundary(loops_, s.end), 1e-9);
    ASSERT_TRUE(testing::inside_by_ray(loops_, midpoint(s)));
    // A failed assertion inside the lambda returns from that one call only, so the remaining edges
    // are still tested.
    testing::for_each_edge(
        loops_, [&](Point2 a, Point2 b) { ASSERT_FALSE(testing::segments_cross(s.start, s.end, a, b)); });
  }
}

TEST_P(PatternAnsi31Test, SegmentsLieOnTheFamilysLinesInItsDirection) {
  for (const Segment2& s : segments_) {
    double v = s.start.x * across().x + s.start.y * across().y;
    // The base point is the origin, so line k lies at v = k * 3.175 and the quotient must be a
    // whole number.
    double line = v / kAnsi31Spacing;
    ASSERT_NEAR(line, std::round(line), 1e-9);
    double turn = (s.end.x - s.start.x) * across().x + (s.end.y - s.start.y) * across().y;
    ASSERT_NEAR(turn, 0, 1e-9);
    double run = (s.end.x - s.start.x) * along().x + (s.end.y - s.start.y) * along().y;
    // A positive run rules out both reversed segments and dots.
    ASSERT_GT(run, 0);
  }
}

// Each line's pieces add up to its chord through the square less its chord
// through the island: no line is missed and none is drawn twice.
TEST_P(PatternAnsi31Test, EachLineIsDrawnWhereverItCrossesTheArea) {
  std::map<long, double> drawn;
  for (const Segment2& s : segments_) {
    double v = s.start.x * across().x + s.start.y * across().y;
    // The island splits some lines into two pieces, so lengths are summed by line number. Rounding
    // to the nearest number absorbs the small error in v.
    drawn[std::lround(v / kAnsi31Spacing)] += length(s);
  }
  std::size_t lines_crossing = 0;
  // No corner of the square is farther than 141.5 from the origin, so lines beyond k = 44 on
  // either side miss it and must have nothing drawn.
  for (long k = -100; k <= 100; ++k) {
    double v = k * kAnsi31Spacing;
    double expected = chord_in_box(along(), across(), v, {0, 0}, {100, 100}) -
                      chord_in_box(along(), across(), v, {30, 30}, {70, 70});
    if (expected > 1e-9) ++lines_crossing;
    // The count is asked first because drawn[k] would insert an entry for a missing line and spoil
    // the size compared below.
    EXPECT_NEAR(drawn.count(k) ? drawn[k] : 0.0, expected, 1e-9) << "line " << k;
  }
  EXPECT_EQ(drawn.size(), lines_crossing);
}

INSTANTIATE_TEST_SUITE_P(Angles, PatternAnsi31Test, ::testing::Values(45.0, 0.0, 90.0, 135.0, 200.0, -30.0),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so -30
                           // becomes 330 instead of carrying a minus sign.
                           return "Degrees" + std::to_string(static_cast<int>(info.param + 360) % 360);
                         });

struct DashCase {
  std::string name;
  Loops loops;
  PatternLine family;
  std::vector<Segment2> segments;
};

// This gives failure messages the case's name where the test library would otherwise print the
// bytes of the struct. It is found through the namespace of DashCase and has to stay in it.
void PrintTo(const DashCase& c, std::ostream* os) { *os << c.name; }

class PatternDashTest : public ::testing::TestWithParam<DashCase> {};

TEST_P(PatternDashTest, GivesTheseSegments) {
  const DashCase& c = GetParam();
  PatternScratch scratch;
  std::vector<Segment2> segments;
  ASSERT_TRUE(fill_pattern(scratch, c.loops, {&c.family, 1}, segments));
  // Stops before the loop can index past the shorter list.
  ASSERT_EQ(segments.size(), c.segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_NEAR(segments[i].start.x, c.segments[i].start.x, 1e-12) << "segment " << i;
    EXPECT_NEAR(segments[i].start.y, c.segments[i].start.y, 1e-12) << "segment " << i;
    EXPECT_NEAR(segments[i].end.x, c.segments[i].end.x, 1e-12) << "segment " << i;
    EXPECT_NEAR(segments[i].end.y, c.segments[i].end.y, 1e-12) << "segment " << i;
  }
}

// Dash 5, gap 2.5, dot, gap 2.5: a repeat of 10 units.
const std::vector<double> kDashDot{5, -2.5, 0, -2.5};

// The strip is 2 high, so families spaced 10 apart put one line in it. Its ends at 2 and 23 fall
// inside dashes, which must be cut there.
Loops strip() { return loops_of({rectangle(2, -1, 23, 1)}); }

std::vector<DashCase> dash_cases() {
  std::vector<DashCase> cases;
  auto add = [&](std::string name, Loops loops, PatternLine family, std::vector<Segment2> segments) {
    cases.push_back({std::move(name), std::move(loops), std::move(family), std::move(segments)});
  };
  // The repeats start at 0, 10 and 20. The dash from 0 to 5 is cut to start at 2, the one from 20
  // to 25 is cut to end at 23, and the dots fall at 7.5 and 17.5.
  add("DashesFromTheBasePoint", strip(), {0, {0, 0}, {0, 10}, kDashDot},
      {{{2, 0}, {5, 0}},
       {{7.5, 0}, {7.5, 0}},
       {{10, 0}, {15, 0}},
       {{17.5, 0}, {17.5, 0}},
       {{20, 0}, {23, 0}}});
  add("DashesFromAShiftedBasePoint", strip(), {0, {1, 0}, {0, 10}, kDashDot},
      {{{2, 0}, {6, 0}},
       {{8.5, 0}, {8.5, 0}},
       {{11, 0}, {16, 0}},
       {{18.5, 0}, {18.5, 0}},
       {{21, 0}, {23, 0}}});
  // At 180 degrees u = -x, so the strip spans u from -23 to -2. The walk starts with the repeat at
  // u = -30, whose dash ends before the strip and whose dot lands at x = 22.5. Dashes then run
  // from higher x to lower.
  add("DashesRunningTheOtherWay", strip(), {180, {0, 0}, {0, 10}, kDashDot},
      {{{22.5, 0}, {22.5, 0}},
       {{20, 0}, {15, 0}},
       {{12.5, 0}, {12.5, 0}},
       {{10, 0}, {5, 0}},
       {{2.5, 0}, {2.5, 0}}});
  // The dash from 10 to 15 resumes at 13 as the rest of the same dash; the pattern does not start
  // afresh behind the island.
  add("DashesCutByAnIsland", loops_of({rectangle(2, -1, 23, 1), rectangle(11, -0.5, 13, 0.5)}),
      {0, {0, 0}, {0, 10}, kDashDot},
      {{{2, 0}, {5, 0}},
       {{7.5, 0}, {7.5, 0}},
       {{10, 0}, {11, 0}},
       {{13, 0}, {15, 0}},
       {{17.5, 0}, {17.5, 0}},
       {{20, 0}, {23, 0}}});
  // The second line is moved 3 along as well as 10 up, so its dash runs from 3 to 7 instead of
  // from 0 to 4.
  add("EachLineShiftedAlongByTheOffset", loops_of({rectangle(0, -1, 10, 11)}), {0, {0, 0}, {3, 10}, {4, -6}},
      {{{0, 0}, {4, 0}}, {{3, 10}, {7, 10}}});
  // Lines at -1, 0 and 1 all pass through corners, but only the middle one has length inside. At
  // -1 the two crossings coincide, and at 1 both edges have already ended.
  add("ContinuousLinesThroughCorners", loops_of({{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}}),
      {0, {0, 0}, {0, 1}, {}}, {{{-1, 0}, {1, 0}}});
  // The loop crosses itself at (2, 2). At y = 1 the edges are met at 0, 1, 3 and 4, and pairing
  // them in order leaves the middle stretch out.
  add("ContinuousLinesAcrossABowTie", loops_of({{{0, 0}, {4, 4}, {4, 0}, {0, 4}}}), {0, {0, 1}, {0, 2}, {}},
      {{{0, 1}, {1, 1}}, {{3, 1}, {4, 1}}, {{0, 3}, {1, 3}}, {{3, 3}, {4, 3}}});
  // Even with a downward offset the sweep goes from the lowest line to the highest, so k = 0 comes
  // before k = -1.
  add("OffsetRunningDownward", loops_of({rectangle(0, 0, 2, 2)}), {0, {0, 0.5}, {0, -1}, {}},
      {{{0, 0.5}, {2, 0.5}}, {{0, 1.5}, {2, 1.5}}});
  // A family of gaps alone succeeds with no segments; it is not refused.
  add("OnlyGaps", strip(), {0, {0, 0}, {0, 10}, {-1, -2}}, {});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Families, PatternDashTest, ::testing::ValuesIn(dash_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(PatternFill, LaysEveryFamilyInTurn) {
  PatternLine families[2] = {ansi31(45), ansi31(135)};
  PatternScratch scratch;
  std::vector<Segment2> both, first, second;
  Loops loops = square_with_island();
  ASSERT_TRUE(fill_pattern(scratch, loops, families, both));
  ASSERT_TRUE(fill_pattern(scratch, loops, {&families[0], 1}, first));
  ASSERT_TRUE(fill_pattern(scratch, loops, {&families[1], 1}, second));
  // The size is settled first, since the checks below index at the point where the second family
  // begins. Exact equality is expected because each family goes through the same arithmetic alone
  // or together.
  ASSERT_EQ(both.size(), first.size() + second.size());
  EXPECT_EQ(both.front().start, first.front().start);
  EXPECT_EQ(both[first.size()].start, second.front().start);
  EXPECT_EQ(both.back().end, second.back().end);
}

struct RefusedCase {
  std::string name;
  Loops loops;
  PatternLine family;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class PatternRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Each is refused, leaving nothing made.
TEST_P(PatternRefusedTest, IsRefusedWithNothingMade) {
  const RefusedCase& c = GetParam();
  PatternScratch scratch;
  // The list starts with one segment, so an empty result proves that the refusal cleared it.
  std::vector<Segment2> segments{{}};
  EXPECT_FALSE(fill_pattern(scratch, c.loops, {&c.family, 1}, segments));
  EXPECT_TRUE(segments.empty());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

Loops big_square() { return loops_of({rectangle(-5e5, -5e5, 5e5, 5e5)}); }

// Each case has one reason to be refused. A spacing of 0.99 / 2^20 over a height of 1 needs about
// 1,059,168 lines against a bound of 1,048,576. Dashes repeating every 2e-9 over a width of 1e6
// would take 5e14 repeats. The offset (sqrt(3), 1) points along 30 degrees, so the step across is
// zero or a rounding remainder so small that the line bound refuses it.
INSTANTIATE_TEST_SUITE_P(
    Families, PatternRefusedTest,
    ::testing::Values(
        RefusedCase{"TinySpacing", big_square(), {45, {0, 0}, {-1e-12, 1e-12}, {}}},
        RefusedCase{"SpacingJustOverTheLineBound",
                    loops_of({rectangle(0, 0, 1, 1)}),
                    {0, {0, 0}, {0, 0.99 / static_cast<double>(kMaxPatternLines)}, {}}},
        RefusedCase{"TinyDashes", big_square(), {0, {0, 0}, {0, 1e5}, {1e-9, -1e-9}}},
        RefusedCase{"TinyDots", big_square(), {0, {0, 0}, {0, 1e5}, {0, -1e-300}}},
        RefusedCase{"OffsetAlongTheLines", big_square(), {30, {0, 0}, {std::sqrt(3.0), 1}, {}}},
        RefusedCase{"NoOffset", big_square(), {0, {0, 0}, {0, 0}, {}}},
        RefusedCase{"DashesOfNoLength", big_square(), {0, {0, 0}, {0, 1}, {0, 0}}},
        RefusedCase{"AngleNotANumber", big_square(), {kNaN, {0, 0}, {0, 1}, {}}},
        RefusedCase{"InfiniteBasePoint", big_square(), {0, {kInfinity, 0}, {0, 1}, {}}},
        RefusedCase{"DashNotANumber", big_square(), {0, {0, 0}, {0, 1}, {1, kNaN}}},
        RefusedCase{"LoopNotANumber", loops_of({{{0, 0}, {1, kNaN}, {0, 1}}}), {0, {0, 0}, {0, 1}, {}}}),
    [](const auto& info) { return info.param.name; });

TEST(PatternFill, SpacingJustWithinTheLineBoundIsLaid) {
  PatternScratch scratch;
  std::vector<Segment2> segments;
  // Starting half a spacing up keeps the first and last lines clear of the edges. That gives 2^20
  // - 1 lines with one segment each; the tolerance of 1 allows for rounding at the ends.
  double spacing = 1.0 / static_cast<double>(kMaxPatternLines - 1);
  PatternLine dense{0, {0, spacing / 2}, {0, spacing}, {}};
  ASSERT_TRUE(fill_pattern(scratch, loops_of({rectangle(0, 0, 1, 1)}), {&dense, 1}, segments));
  EXPECT_NEAR(static_cast<double>(segments.size()), static_cast<double>(kMaxPatternLines) - 1, 1);
}

TEST(PatternFill, ReusedScratchGivesTheSameSegments) {
  PatternScratch scratch;
  std::vector<Segment2> first, again;
  PatternLine family = ansi31();
  PatternLine other{10, {1, 1}, {0, 0.5}, {1, -1}};
  ASSERT_TRUE(fill_pattern(scratch, square_with_island(), {&family, 1}, first));
  // The fill in between differs in area, angle and dashes, so it leaves other contents in both the
  // scratch storage and the output before the first fill is repeated.
  ASSERT_TRUE(fill_pattern(scratch, loops_of({rectangle(0, 0, 3, 3)}), {&other, 1}, again));
  ASSERT_TRUE(fill_pattern(scratch, square_with_island(), {&family, 1}, again));
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(again[i].start, first[i].start);
    EXPECT_EQ(again[i].end, first[i].end);
  }
}

}  // namespace
}  // namespace travo
