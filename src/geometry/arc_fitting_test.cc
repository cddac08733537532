// Tests of arcs fitted through samples of plane curves.
#include "geometry/arc_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "geometry/curve_test_support.h"

namespace travo {
namespace {

constexpr double kPi = std::numbers::pi;

// Samples of the circle of radius r about the origin from angle a over w.
PieceSamples circle_piece(double r, double a, double w) {
  PieceSamples piece;
  for (int k = 0; k < kPieceSamples; ++k) {
    const double t = a + w * k / (kPieceSamples - 1);
    piece[k] = {r * std::cos(t), r * std::sin(t)};
  }
  return piece;
}

TEST(PieceArcErrorTest, ArcOfACircleIsTheCircle) {
  double bulge = 0;
  EXPECT_LT(piece_arc_error(circle_piece(3, 0.4, kPi / 2), 1e-6, bulge), 1e-12);
  EXPECT_NEAR(bulge, std::tan(kPi / 8), 1e-12);
  EXPECT_LT(piece_arc_error(circle_piece(3, 0.4, -kPi / 3), 1e-6, bulge), 1e-12);
  EXPECT_NEAR(bulge, -std::tan(kPi / 12), 1e-12);
}

TEST(PieceArcErrorTest, StraightAndFoldedPiecesAreMeasuredAgainstTheChord) {
  PieceSamples line, folded;
  for (int k = 0; k < kPieceSamples; ++k) {
    line[k] = {1.0 + k, 2.0 - k};
    // Out to x = 8 and back to x = 0 along the X axis.
    folded[k] = {k <= 8 ? k : 16.0 - k, 0};
  }
  folded.back() = {4, 0};
  double bulge = 1;
  EXPECT_EQ(piece_arc_error(line, 1e-3, bulge), 0);
  EXPECT_EQ(bulge, 0);
  EXPECT_NEAR(piece_arc_error(folded, 1e-3, bulge), 4, 1e-12);
  EXPECT_EQ(bulge, 0);
}

TEST(PieceArcErrorTest, ArcTurningTooFarOrNotFiniteIsRefused) {
  double bulge;
  EXPECT_EQ(piece_arc_error(circle_piece(1, 0, 2.2), 1e-3, bulge), INFINITY);
  PieceSamples piece = circle_piece(1, 0, 1);
  piece[3].x = NAN;
  EXPECT_EQ(piece_arc_error(piece, 1e-3, bulge), INFINITY);
}

// The parabola y = x^2 / 2 from x = -2 to 3, sampled as fit_arcs asks.
bool parabola(double t, double w, int first, int stride, PieceSamples& piece) {
  for (int k = first; k < kPieceSamples; k += stride) {
    const double x = t + w * k / (kPieceSamples - 1);
    piece[k] = {x, x * x / 2};
  }
  return true;
}

TEST(FitArcsTest, ArcsFollowTheCurveWithinTheTolerance) {
  for (double tolerance : {1e-2, 1e-4, 1e-6}) {
    std::vector<BulgeVertex> arcs;
    double width = 5;
    ASSERT_TRUE(fit_arcs(-2.0, 3.0, 5.0, tolerance, 1000, parabola, width, arcs));
    arcs.push_back({3, 4.5, 0});
    std::vector<Point3> dense;
    for (int i = 0; i <= 20000; ++i) {
      const double x = -2 + 5.0 * i / 20000;
      dense.push_back({x, x * x / 2, 0});
    }
    EXPECT_LE(test::bulged_gap(dense, arcs, false, 0), tolerance * 1.0001) << tolerance;
    for (const BulgeVertex& v : arcs) EXPECT_NEAR(v.y, v.x * v.x / 2, 1e-12);
    EXPECT_EQ(arcs.front().x, -2);
  }
}

TEST(FitArcsTest, ArcsOfACircleAreAsWideAsAllowed) {
  const auto circle = [](double t, double w, int, int, PieceSamples& piece) {
    piece = circle_piece(2, t, w);
    return true;
  };
  std::vector<BulgeVertex> arcs;
  double width = 0.1;
  ASSERT_TRUE(fit_arcs(0.0, 2 * kPi, kPi / 2, 1e-6, 100, circle, width, arcs));
  EXPECT_EQ(arcs.size(), 4u);
}

TEST(FitArcsTest, StopsWhenTheRoomIsFullOrASampleIsNotFinite) {
  std::vector<BulgeVertex> arcs;
  double width = 5;
  EXPECT_FALSE(fit_arcs(-2.0, 3.0, 5.0, 1e-9, 3, parabola, width, arcs));
  EXPECT_EQ(arcs.size(), 3u);
  const auto broken = [](double, double, int, int, PieceSamples&) { return false; };
  arcs.clear();
  EXPECT_FALSE(fit_arcs(0.0, 1.0, 1.0, 1e-3, 100, broken, width, arcs));
  EXPECT_TRUE(arcs.empty());
}

}  // namespace
}  // namespace travo
