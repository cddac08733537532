// Tests the edges and areas taken from boundary loops.
#include "geometry/region_loops.h"

#include <gtest/gtest.h>

#include "geometry/region_test_shapes.h"

namespace travo {
namespace {

using testing::loops_of;

TEST(RegionLoopsCollectEdges, LeavesOutHorizontalEdgesAndPutsTheLowerEndFirst) {
  std::vector<RegionEdge> edges;
  // The bottom side, the repeated point and the closing edge from (1, 2) to (0, 2) are level, so
  // two of five edges remain.
  collect_edges(loops_of({{{0, 2}, {0, 0}, {3, 0}, {3, 0}, {1, 2}}}), edges);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].low, (Point2{0, 0}));
  EXPECT_EQ(edges[0].high, (Point2{0, 2}));
  EXPECT_EQ(edges[1].low, (Point2{3, 0}));
  EXPECT_EQ(edges[1].high, (Point2{1, 2}));
}

TEST(RegionLoopsCollectEdges, JoinsEachLoopsLastPointToItsFirst) {
  std::vector<RegionEdge> edges;
  // The two-point loop gives its edge twice, there and back; the triangle loses its level top,
  // which makes 2 + 2 edges.
  collect_edges(loops_of({{{0, 0}, {1, 1}}, {{5, 5}, {5, 6}, {6, 6}}}), edges);
  ASSERT_EQ(edges.size(), 4u);
  EXPECT_EQ(edges[3].low, (Point2{5, 5}));
  EXPECT_EQ(edges[3].high, (Point2{6, 6}));
}

TEST(RegionLoopsEdgeXAt, IsExactAtEitherEnd) {
  RegionEdge edge{{0.1, 0.3}, {0.7, 0.9}};
  EXPECT_EQ(edge_x_at(edge, 0.3), 0.1);
  EXPECT_EQ(edge_x_at(edge, 0.9), 0.7);
  // Halfway up, x is computed and not copied from an end, so a few units of rounding are allowed.
  EXPECT_DOUBLE_EQ(edge_x_at(edge, 0.6), 0.4);
}

TEST(RegionLoopsShoelaceArea, IsSignedByTurningDirection) {
  testing::Polygon square = testing::rectangle(1, 1, 4, 3);
  EXPECT_EQ(shoelace_area(square.data(), square.size()), 6);
  // Reversing the corners of the 3 by 2 rectangle keeps its size and flips only the sign.
  std::reverse(square.begin(), square.end());
  EXPECT_EQ(shoelace_area(square.data(), square.size()), -6);
}

}  // namespace
}  // namespace travo
