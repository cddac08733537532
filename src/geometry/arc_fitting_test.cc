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

// An arc is fitted through samples 0, 8 and 16 only when all six of their
// coordinates are finite, however large or small.
TEST(PieceArcErrorTest, ArcNeedsItsThreeSamplesFinite) {
  struct NotFinite {
    int sample;
    bool y;
    double value;
  };
  const NotFinite refused[] = {
      {0, false, NAN}, {0, true, INFINITY},   {8, false, -INFINITY},
      {8, true, NAN},  {16, false, INFINITY}, {16, true, -NAN},
  };
  for (const NotFinite& c : refused) {
    PieceSamples piece = circle_piece(1, 0, 1);
    (c.y ? piece[c.sample].y : piece[c.sample].x) = c.value;
    PieceArc arc;
    EXPECT_FALSE(fit_piece_arc(piece, 1e-3, arc)) << c.sample << (c.y ? " y " : " x ") << c.value;
  }
  for (double radius : {1e70, 1.0, 1e-70}) {
    PieceSamples piece = circle_piece(radius, 0, 1);
    piece[3].x = NAN;  // not one of the three
    PieceArc arc;
    EXPECT_TRUE(fit_piece_arc(piece, 1e-3 * radius, arc)) << radius;
    EXPECT_NEAR(arc.radius, radius, 1e-9 * radius) << radius;
  }
  // A middle sample too far out for its distances to be squared: no arc,
  // but the piece is still measured against its chord.
  PieceSamples piece = circle_piece(1, 0, 1);
  piece[8].x = 1e308;
  PieceArc arc;
  EXPECT_TRUE(fit_piece_arc(piece, 1e-3, arc));
  EXPECT_EQ(arc.bulge, 0);
}

// An arc about the origin of radius `radius`, and samples of the circle of
// radius `sampled` about it (or of a wobbling one), with one sample that
// may be replaced.
struct DistanceCase {
  const char* name;
  double radius;
  double sampled;
  double wobble;  // share of `sampled` that the samples stray in and out
  int odd_sample;
  Point2 odd_point;
};

PieceSamples distance_case_piece(const DistanceCase& c) {
  PieceSamples piece;
  for (int k = 0; k < kPieceSamples; ++k) {
    const double t = 0.3 + 1.2 * k / (kPieceSamples - 1);
    const double r = c.sampled * (1 + c.wobble * std::sin(5.0 * k));
    piece[k] = {r * std::cos(t), r * std::sin(t)};
  }
  if (c.odd_sample >= 0) piece[c.odd_sample] = c.odd_point;
  return piece;
}

// The distances find_arc measures, samples side by side, against the
// plain loop over the samples one at a time: the same double, also where
// the side-by-side sum gives up (huge or not finite distances) and the
// plain loop decides.
TEST(PieceArcDistanceTest, SamplesSideBySideMeasureAsOneAtATime) {
  const DistanceCase cases[] = {
      {"samples on the arc", 3, 3, 0, -1, {}},
      {"wobbling samples", 3, 3, 1e-3, -1, {}},
      {"samples far outside", 1, 50, 0.2, -1, {}},
      {"samples near the centre", 40, 1e-3, 0.5, -1, {}},
      {"far from the origin", 2, 1e6, 1e-9, -1, {}},
      {"huge distances that sum past the largest double", 1e153, 1.3e154, 0, -1, {}},
      {"huge distances that sum past half the largest double", 1e152, 3.9e153, 1e-3, -1, {}},
      {"huge distances that sum below half the largest double", 1e152, 2e153, 1e-3, -1, {}},
      {"an even sample not a number", 3, 3, 1e-3, 6, {NAN, 1}},
      {"an odd sample infinite", 3, 3, 1e-3, 9, {1, INFINITY}},
      {"the last sample infinite", 3, 3, 1e-3, 14, {-INFINITY, 0}},
  };
  for (const DistanceCase& c : cases) {
    const PieceSamples piece = distance_case_piece(c);
    const PieceArc arc{piece.front(), piece.back(), 0.25, {0, 0}, c.radius};
    EXPECT_EQ((piece_arc_distance_at<2, 2>(piece, arc)), piece_arc_distance(piece, arc, 2, 2)) << c.name;
    EXPECT_EQ((piece_arc_distance_at<1, 2>(piece, arc)), piece_arc_distance(piece, arc, 1, 2)) << c.name;
  }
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
