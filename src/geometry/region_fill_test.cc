// Tests that solid fills cover exactly the odd-even area of their loops.
#include "geometry/region_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <string>

#include "geometry/region_test_shapes.h"

namespace travo {
namespace {

using testing::loops_of;
using testing::Polygon;
using testing::rectangle;
using testing::regular_polygon;
using testing::regular_polygon_area;

// One shape with its area worked out by hand. Both fill_region and odd_even_area are held to that
// area, and the same loops then go through the convexity and point-coverage tests. The name
// becomes part of the test's name, so it must be unique in the list and use only letters, digits
// and underscores.
struct AreaCase {
  std::string name;
  Loops loops;
  double area;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its name and
// not as raw bytes.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

// The ten-cornered outline of a five-pointed star, and its odd-even area:
// the points without the pentagon in the middle, which the outline of the
// self-crossing pentagram winds around twice.
double pentagram_points_area(double radius) {
  // Distance from the center to the star's inner corners, about 0.382 of the radius; radius 10
  // gives 3.82.
  double inner = radius * std::cos(2 * std::numbers::pi / 5) / std::cos(std::numbers::pi / 5);
  // Ten triangles meet at the center, each with sides radius and inner at 36 degrees, so ten
  // halves of the product make the factor 5. Radius 10 gives about 112.26.
  double star = 5 * radius * inner * std::sin(std::numbers::pi / 5);
  // Five triangles with two sides inner at 72 degrees. Radius 10 gives about 34.69, which leaves
  // about 77.57 for the points.
  double pentagon = 2.5 * inner * inner * std::sin(2 * std::numbers::pi / 5);
  return star - pentagon;
}

Polygon pentagram(double radius) {
  Polygon corners = regular_polygon({0, 0}, radius, 5, std::numbers::pi / 2, false);
  Polygon drawn;
  // Takes the corners in the order 0, 2, 4, 1, 3, so each stroke skips a corner and crosses two
  // others.
  for (int i = 0; i < 5; ++i) drawn.push_back(corners[(2 * i) % 5]);
  return drawn;
}

// A comb of teeth rising from a common back, each tooth one unit wide with
// one-unit gaps, tooth i reaching height 1 + (i + 1) * step.
Polygon comb(int teeth, double step) {
  // Teeth are added from right to left to keep the outline counter-clockwise after the bottom
  // side. No two tops are level when step is not zero, so each top starts a new band while the
  // taller teeth still span it. The sweep's work therefore grows with the square of teeth although
  // the points grow only as 4 * teeth + 2.
  Polygon polygon{{0, 0}, {2.0 * teeth - 1, 0}};
  for (int i = teeth - 1; i >= 0; --i) {
    double top = 1 + (i + 1) * step;
    polygon.push_back({2.0 * i + 1, 1});
    polygon.push_back({2.0 * i + 1, top});
    polygon.push_back({2.0 * i, top});
    polygon.push_back({2.0 * i, 1});
  }
  polygon.pop_back();
  polygon.push_back({0, 1});
  return polygon;
}

double comb_area(int teeth, double step) {
  // The back is 2 * teeth - 1 wide and one unit high; tooth i adds (i + 1) * step above it. For
  // two teeth and step 1 that is 3 + 1 + 2 = 6.
  double area = 2.0 * teeth - 1;
  for (int i = 0; i < teeth; ++i) area += (i + 1) * step;
  return area;
}

std::vector<AreaCase> area_cases() {
  Polygon circle = regular_polygon({5, -3}, 10, 256, 0.1, false);
  // The centers are about 1.41 apart and 1.41 + 4 is well under 10, so the island lies wholly
  // inside and its area can simply be subtracted.
  Polygon circular_island = regular_polygon({6, -2}, 4, 256, 0.3, true);
  // Where loops overlap, the shared part drops out: the two overlapping squares give 4 + 4 - 2 * 1
  // = 6, and the same square twice gives 0. The bow tie's halves wind in opposite directions, so a
  // signed sum would be 0 where the odd-even area is 2.
  return {
      {"Square", loops_of({rectangle(0, 0, 10, 10)}), 100},
      {"SquareWithIsland", loops_of({rectangle(0, 0, 10, 10), rectangle(3, 3, 7, 7)}), 84},
      {"IslandRunningTheSameWay", loops_of({rectangle(0, 0, 10, 10), {{3, 3}, {3, 7}, {7, 7}, {7, 3}}}), 84},
      {"CircleWithCircularIsland", loops_of({circle, circular_island}),
       regular_polygon_area(10, 256) - regular_polygon_area(4, 256)},
      {"LShape", loops_of({{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}}}), 18},
      {"BowTie", loops_of({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}), 2},
      {"Pentagram", loops_of({pentagram(10)}), pentagram_points_area(10)},
      {"CollinearAndRepeatedPoints",
       loops_of({{{0, 0}, {2, 0}, {2, 0}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {3, 4}, {0, 4}, {0, 2}, {0, 0}}}),
       20},
      {"Staircase", loops_of({{{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {0, 3}}}), 6},
      {"SquaresSharingAnEdge", loops_of({rectangle(0, 0, 1, 1), rectangle(1, 0, 2, 1)}), 2},
      {"SquaresTouchingAtACorner", loops_of({rectangle(0, 0, 1, 1), rectangle(1, 1, 2, 2)}), 2},
      {"IslandInTheOuterCorner", loops_of({rectangle(0, 0, 4, 4), rectangle(0, 0, 1, 1)}), 15},
      {"OverlappingSquares", loops_of({rectangle(0, 0, 2, 2), rectangle(1, 1, 3, 3)}), 6},
      {"SameSquareTwice", loops_of({rectangle(0, 0, 2, 2), rectangle(0, 0, 2, 2)}), 0},
      {"LoopsWithoutArea",
       loops_of({rectangle(0, 0, 3, 3), {{-1, -1}, {5, 5}}, {{0, 4}, {1, 5}, {2, 6}}, {{7, 7}}}), 9},
      {"Nothing", Loops{}, 0},
      {"CombOfManyBands", loops_of({comb(60, 0.25)}), comb_area(60, 0.25)},
      {"FarFromTheOrigin",
       loops_of({rectangle(1e6, 2e6, 1e6 + 3, 2e6 + 4), rectangle(1e6 + 1, 2e6 + 1, 1e6 + 2, 2e6 + 2)}), 11},
  };
}

double total_solid_area(const std::vector<SolidCorners>& solids) {
  double area = 0;
  // The sum is signed, so a SOLID stored clockwise lowers it. A gap and an overlap of equal size
  // would cancel here; the point-coverage test is what tells them apart.
  for (const SolidCorners& solid : solids) area += solid_area(solid);
  return area;
}

// The outline the SOLID is drawn with, 1-2-4-3, repeated corners dropped.
Polygon drawn_outline(const SolidCorners& solid) {
  const auto& c = solid.corners;
  Polygon outline;
  // Corners 3 and 4 change places to follow the drawing order. A triangle stored a, b, d, d comes
  // out as a, b, d, because the repeat is next to its twin.
  for (Point2 p : {c[0], c[1], c[3], c[2]}) {
    if (outline.empty() || !(outline.back() == p)) outline.push_back(p);
  }
  // The loop above compares neighbours only, so a last corner equal to the first is dropped here.
  if (outline.size() > 1 && outline.back() == outline.front()) outline.pop_back();
  return outline;
}

// True if the drawn outline turns left at every corner: a convex outline
// that does not cross itself.
bool outline_is_convex(const Polygon& outline) {
  if (outline.size() < 3) return false;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    Point2 a = outline[i], b = outline[(i + 1) % outline.size()], c = outline[(i + 2) % outline.size()];
    // Zero is refused too, so three corners in a line fail. Left turns alone could also describe
    // an outline that winds twice, but that takes turns adding up to 720 degrees, and four corners
    // of under 180 degrees each cannot reach it.
    if (testing::turn(a, b, c) <= 0) return false;
  }
  return true;
}

bool solid_covers(const SolidCorners& solid, Point2 p) {
  Polygon outline = drawn_outline(solid);
  for (std::size_t i = 0; i < outline.size(); ++i) {
    // Relies on a counter-clockwise outline. A point exactly on a side counts as covered, so one
    // on a side shared by two SOLIDs would be counted for both.
    if (testing::turn(outline[i], outline[(i + 1) % outline.size()], p) < 0) return false;
  }
  return true;
}

int solids_covering(const std::vector<SolidCorners>& solids, Point2 p) {
  int count = 0;
  for (const SolidCorners& solid : solids) count += solid_covers(solid, p);
  return count;
}

struct Box {
  // The box starts inside out so that the first point sets both corners. Without points it stays
  // that way, and callers must not use it as a range.
  Point2 low{INFINITY, INFINITY};
  Point2 high{-INFINITY, -INFINITY};
};

Box box_of(const Loops& loops) {
  Box box;
  for (Point2 p : loops.points) {
    box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y)};
    box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y)};
  }
  return box;
}

::testing::AssertionResult all_outlines_convex(const std::vector<SolidCorners>& solids) {
  for (const SolidCorners& solid : solids) {
    if (outline_is_convex(drawn_outline(solid))) continue;
    // Reports only the first bad SOLID, with its corners in stored order 1, 2, 3, 4 and not in
    // drawing order.
    const auto& c = solid.corners;
    return ::testing::AssertionFailure()
           << "SOLID " << c[0].x << "," << c[0].y << " " << c[1].x << "," << c[1].y << " " << c[2].x << ","
           << c[2].y << " " << c[3].x << "," << c[3].y;
  }
  return ::testing::AssertionSuccess();
}

// Spreads points over the loops' box and a margin round it, leaving out
// those next to the boundary: each inside must be covered by exactly one
// SOLID, each outside by none.
::testing::AssertionResult each_point_inside_covered_once(const Loops& loops,
                                                          const std::vector<SolidCorners>& solids) {
  // The box of no points is infinite and cannot bound the random distributions below, so this case
  // is settled first.
  if (loops.points.empty()) {
    if (solids.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << solids.size() << " SOLIDs without loops";
  }
  Box box = box_of(loops);
  double size = std::max(box.high.x - box.low.x, box.high.y - box.low.y);
  // A fixed seed draws the same points on each run with a given standard library, so a failure can
  // be repeated.
  std::mt19937_64 random(14);
  std::uniform_real_distribution<double> across(box.low.x - 0.1 * size, box.high.x + 0.1 * size);
  std::uniform_real_distribution<double> up(box.low.y - 0.1 * size, box.high.y + 0.1 * size);
  for (int i = 0; i < 4000; ++i) {
    Point2 p{across(random), up(random)};
    // This close to an edge, rounding may put the point on either side in the ray test or in the
    // turn test. For the shape far from the origin, size is 4 and the strip 4e-9 wide, while
    // doubles near 2e6 are about 2.3e-10 apart.
    if (testing::distance_to_boundary(loops, p) < 1e-9 * size) continue;
    int expected = testing::inside_by_ray(loops, p) ? 1 : 0;
    int covering = solids_covering(solids, p);
    if (covering != expected) {
      return ::testing::AssertionFailure()
             << p.x << ", " << p.y << " covered by " << covering << " SOLIDs, not " << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

// Loops of corners drawn at random from a small grid, so that edges cross,
// run along each other, lie flat and meet at corners.
Loops random_grid_loops(unsigned seed) {
  std::mt19937 random(seed);
  // Seven values on each axis give only 49 places for up to 27 corners, which makes repeated
  // points and shared lines common.
  std::uniform_int_distribution<int> coordinate(0, 6);
  std::uniform_int_distribution<int> loop_count(1, 3);
  std::uniform_int_distribution<int> corner_count(3, 9);
  Loops loops;
  for (int loop = loop_count(random); loop > 0; --loop) {
    for (int corner = corner_count(random); corner > 0; --corner) {
      // Braced values are evaluated from left to right, so x is drawn before y whatever the
      // compiler, and a seed keeps its meaning.
      loops.add_point({static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))});
    }
    loops.close_loop();
  }
  return loops;
}

class RegionFillAreaTest : public ::testing::TestWithParam<AreaCase> {
 protected:
  // GoogleTest builds a new fixture for each test, so scratch and output start empty here; reuse
  // has its own test further down.
  RegionScratch scratch_;
  std::vector<SolidCorners> solids_;
};

TEST_P(RegionFillAreaTest, SolidsAddUpToTheArea) {
  const AreaCase& c = GetParam();
  ASSERT_TRUE(fill_region(scratch_, c.loops, solids_));
  // The tolerance is relative for areas above 1 and a flat 1e-9 below, which keeps it from
  // shrinking to nothing when the expected area is 0.
  EXPECT_NEAR(total_solid_area(solids_), c.area, 1e-9 * std::max(c.area, 1.0));
}

TEST_P(RegionFillAreaTest, OddEvenAreaIsTheArea) {
  const AreaCase& c = GetParam();
  // No case has area -1, so a call that returned true without setting the area would fail, even
  // where 0 is expected.
  double area = -1;
  ASSERT_TRUE(odd_even_area(scratch_, c.loops, area));
  EXPECT_NEAR(area, c.area, 1e-9 * std::max(c.area, 1.0));
}

TEST_P(RegionFillAreaTest, EverySolidIsDrawnAsAConvexOutline) {
  ASSERT_TRUE(fill_region(scratch_, GetParam().loops, solids_));
  EXPECT_TRUE(all_outlines_convex(solids_));
}

TEST_P(RegionFillAreaTest, EachPointInsideIsCoveredOnce) {
  ASSERT_TRUE(fill_region(scratch_, GetParam().loops, solids_));
  EXPECT_TRUE(each_point_inside_covered_once(GetParam().loops, solids_));
}

INSTANTIATE_TEST_SUITE_P(Shapes, RegionFillAreaTest, ::testing::ValuesIn(area_cases()),
                         [](const auto& info) { return info.param.name; });

class RegionFillRandomTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(RegionFillRandomTest, CoversTheOddEvenAreaOfCrossingLoops) {
  Loops loops = random_grid_loops(GetParam());
  RegionScratch scratch;
  std::vector<SolidCorners> solids;
  ASSERT_TRUE(fill_region(scratch, loops, solids));
  // The area of random loops is not known beforehand, so these tests rest on outline shape and
  // point coverage alone.
  EXPECT_TRUE(all_outlines_convex(solids));
  EXPECT_TRUE(each_point_inside_covered_once(loops, solids));
}

// The end of the range is left out: seeds 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RegionFillRandomTest, ::testing::Range(1u, 41u));

// The expected SOLIDs are compared by position, so they must be listed in the order fill_region
// gives them.
struct CornerCase {
  std::string name;
  Loops loops;
  std::vector<SolidCorners> solids;
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

class RegionFillCornersTest : public ::testing::TestWithParam<CornerCase> {};

// The exact SOLIDs of small shapes: one for each trapezoid that bands joined
// upwards leave, corners stored a, b, d, c, a triangle's tip stored twice.
TEST_P(RegionFillCornersTest, GivesTheseSolids) {
  RegionScratch scratch;
  std::vector<SolidCorners> solids;
  ASSERT_TRUE(fill_region(scratch, GetParam().loops, solids));
  // Stops the test on a different count, because the loop below indexes both lists with the same
  // i.
  ASSERT_EQ(solids.size(), GetParam().solids.size());
  for (std::size_t i = 0; i < solids.size(); ++i) {
    for (int k = 0; k < 4; ++k) {
      // Exact comparison works because the expected corners are whole numbers, which doubles hold
      // without rounding.
      EXPECT_EQ(solids[i].corners[k], GetParam().solids[i].corners[k])
          << "solid " << i << " corner " << k + 1;
    }
  }
}

// Several shapes have a height that cuts the sweep without changing the side lines: the diamond's
// point (1, 1), or the rectangle starting at y = 1 beside the trapezoid. Those pieces must come
// back joined. The island's sides do interrupt the square, so it stays four SOLIDs of area 3 + 1 +
// 1 + 3 = 8.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RegionFillCornersTest,
    ::testing::Values(
        CornerCase{"Square", loops_of({rectangle(0, 0, 10, 10)}), {{{{{0, 0}, {10, 0}, {0, 10}, {10, 10}}}}}},
        CornerCase{"ClockwiseSquare",
                   loops_of({{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}),
                   {{{{{0, 0}, {10, 0}, {0, 10}, {10, 10}}}}}},
        CornerCase{"TriangleWithItsTipUp",
                   loops_of({{{0, 0}, {4, 0}, {2, 3}}}),
                   {{{{{0, 0}, {4, 0}, {2, 3}, {2, 3}}}}}},
        CornerCase{"TriangleWithItsTipDown",
                   loops_of({{{0, 3}, {2, 0}, {4, 3}}}),
                   {{{{{2, 0}, {4, 3}, {0, 3}, {0, 3}}}}}},
        CornerCase{
            "RectangleWithPointsAlongItsSides",
            loops_of({{{0, 0}, {2, 0}, {2, 0}, {5, 0}, {5, 1}, {5, 3}, {5, 4}, {3, 4}, {0, 4}, {0, 2}}}),
            {{{{{0, 0}, {5, 0}, {0, 4}, {5, 4}}}}}},
        CornerCase{"DiamondJoinedAcrossTheSideCorner",
                   loops_of({{{0, 0}, {1, 1}, {3, 3}, {0, 3}}}),
                   {{{{{0, 0}, {3, 3}, {0, 3}, {0, 3}}}}}},
        CornerCase{"TrapezoidSplitByAnIslandBeside",
                   loops_of({{{0, 0}, {4, 0}, {3, 2}, {1, 2}}, rectangle(10, 1, 11, 3)}),
                   {{{{{0, 0}, {4, 0}, {1, 2}, {3, 2}}}}, {{{{10, 1}, {11, 1}, {10, 3}, {11, 3}}}}}},
        CornerCase{"SquareWithIsland",
                   loops_of({rectangle(0, 0, 3, 3), rectangle(1, 1, 2, 2)}),
                   {{{{{0, 0}, {3, 0}, {0, 1}, {3, 1}}}},
                    {{{{0, 1}, {1, 1}, {0, 2}, {1, 2}}}},
                    {{{{2, 1}, {3, 1}, {2, 2}, {3, 2}}}},
                    {{{{0, 2}, {3, 2}, {0, 3}, {3, 3}}}}}}),
    [](const auto& info) { return info.param.name; });

struct RefusedCase {
  std::string name;
  Loops loops;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

Loops loops_with_point(Point2 odd) {
  Loops loops = loops_of({rectangle(0, 0, 1, 1)});
  // Replaces the corner (1, 1), leaving the count and the loop end valid, so the coordinate is the
  // only ground for refusal.
  loops.points[2] = odd;
  return loops;
}

Loops too_many_points() {
  Loops loops;
  // One point over the limit, 262145, with coordinates around 1 that are acceptable in themselves.
  Polygon circle = regular_polygon({0, 0}, 1, static_cast<int>(kMaxRegionPoints) + 1, 0, false);
  for (Point2 p : circle) loops.add_point(p);
  loops.close_loop();
  return loops;
}

Loops unclosed_loop() {
  Loops loops = loops_of({rectangle(0, 0, 1, 1)});
  // The loop end stays at 4 while there are now 5 points, so the last point belongs to no loop.
  loops.add_point({5, 5});
  return loops;
}

class RegionFillRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RegionFillRefusedTest, IsRefusedWithNothingMade) {
  RegionScratch scratch;
  // Starts with one SOLID, as area below starts at 5, so the checks show that a refusal resets the
  // output and does not merely leave it alone.
  std::vector<SolidCorners> solids{{}};
  EXPECT_FALSE(fill_region(scratch, GetParam().loops, solids));
  EXPECT_TRUE(solids.empty());
  double area = 5;
  EXPECT_FALSE(odd_even_area(scratch, GetParam().loops, area));
  EXPECT_EQ(area, 0);
}

// The comb of 10000 teeth has 40002 points, well under the point limit, but needs about 100
// million band crossings against a bound of 33554432.
INSTANTIATE_TEST_SUITE_P(
    Loops, RegionFillRefusedTest,
    ::testing::Values(RefusedCase{"NotANumber",
                                  loops_with_point({std::numeric_limits<double>::quiet_NaN(), 1})},
                      RefusedCase{"Infinite", loops_with_point({1, std::numeric_limits<double>::infinity()})},
                      RefusedCase{"Huge", loops_with_point({1, 1e101})},
                      RefusedCase{"TooManyPoints", too_many_points()},
                      RefusedCase{"PointsAfterTheLastLoop", unclosed_loop()},
                      RefusedCase{"TooMuchWork", loops_of({comb(10000, 1)})}),
    [](const auto& info) { return info.param.name; });

// A larger comb is refused just the same, with nothing made: the work bound
// is counted before any band is filled.
TEST(RegionFill, RefusesTooMuchWorkWhateverTheSize) {
  RegionScratch scratch;
  std::vector<SolidCorners> solids{{}};
  // With 120002 points this comb is still under the point limit, so it too is refused for its
  // work, about 900 million crossings.
  EXPECT_FALSE(fill_region(scratch, loops_of({comb(30000, 1)}), solids));
  EXPECT_TRUE(solids.empty());
}

TEST(RegionFill, ReusedScratchGivesTheSameSolids) {
  RegionScratch scratch;
  std::vector<SolidCorners> first, again;
  Loops island = loops_of({rectangle(0, 0, 3, 3), rectangle(1, 1, 2, 2)});
  ASSERT_TRUE(fill_region(scratch, island, first));
  // A shape with more edges and other heights goes through in between, so anything left over in
  // scratch or in again would show in the last fill.
  ASSERT_TRUE(fill_region(scratch, loops_of({regular_polygon({0, 0}, 5, 64, 0, false)}), again));
  ASSERT_TRUE(fill_region(scratch, island, again));
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].corners, first[i].corners);
}

}  // namespace
}  // namespace travo
