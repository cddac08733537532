// Tests that the samples of a Bezier piece are the same doubles by either path.
#include "geometry/bezier_piece.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace travo {
namespace {

struct PieceCase {
  const char* name;
  std::vector<WeightedPoint> polygon;  // degree + 1 points, x y z w
  bool rational;
  bool finite;  // whether the samples' x + y sum to a finite number
};

std::vector<PieceCase> piece_cases() {
  return {
      {"cubic", {{0, 0, 0, 1}, {1, 3, 0, 1}, {4, 3, 0, 1}, {5, 0, 0, 1}}, false, true},
      {"rational cubic", {{1, 1, 0, 1}, {1, 6, 0, 0.5}, {2.5, 1.5, 0, 0.5}, {5, 0, 0, 1}}, true, true},
      {"line", {{2, -1, 0, 1}, {7, 4, 0, 1}}, false, true},
      {"quintic",
       {{0, 0, 0, 1}, {1, 5, 0, 1}, {2, -3, 0, 1}, {3, 4, 0, 1}, {4, 0, 0, 1}, {5, 6, 0, 1}},
       false,
       true},
      {"far from the origin",
       {{1e9, 1e9, 0, 1}, {1e9 + 1, 1e9 + 2, 0, 1}, {1e9 + 3, 1e9, 0, 1}},
       false,
       true},
      // Offsets too large for the sum of their sizes, but x and y cancel:
      // the plain path decides, and finds the sum finite.
      {"huge, x against y", {{0, 0, 0, 1}, {1e307, -1e307, 0, 1}, {1.7e308, -1.7e308, 0, 1}}, false, true},
      {"huge, x with y", {{0, 0, 0, 1}, {1e308, 1e308, 0, 1}}, false, false},
      {"not a number", {{0, 0, 0, 1}, {NAN, 1, 0, 1}, {2, 0, 0, 1}}, false, false},
  };
}

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(BezierPiece, BothPathsGiveTheSameSamples) {
  struct Place {
    double t, width;
  };
  const Place places[] = {{0, 1}, {0.125, 0.5}, {0.7, 0.3}};
  const int sets[][2] = {{0, 2}, {1, 2}, {0, 1}};
  for (const PieceCase& c : piece_cases()) {
    BezierPolygon polygon;
    for (std::size_t i = 0; i < c.polygon.size(); ++i) polygon[i] = c.polygon[i];
    PiecePolynomials polynomials;
    to_polynomials(polygon, c.polygon.size() - 1, c.rational, polynomials);
    for (const Place& place : places) {
      for (const auto& [first, stride] : sets) {
        PieceSamples fast, plain;
        fast.fill({-1, -1});
        plain.fill({-1, -1});
        const bool fast_finite = polynomials.sample(place.t, place.width, first, stride, fast);
        const bool plain_finite = polynomials.sample_in_turn(place.t, place.width, first, stride, plain);
        EXPECT_EQ(fast_finite, plain_finite)
            << c.name << " from " << place.t << ", " << first << "/" << stride;
        EXPECT_EQ(c.finite, plain_finite) << c.name << " from " << place.t << ", " << first << "/" << stride;
        for (int k = 0; k < kPieceSamples; ++k) {
          EXPECT_TRUE(same_bits(fast[k].x, plain[k].x) && same_bits(fast[k].y, plain[k].y))
              << c.name << " from " << place.t << ", " << first << "/" << stride << ", sample " << k;
        }
      }
    }
  }
}

// Sample k lies at t + k width / (kPieceSamples - 1), the last at t + width:
// on a line from (2, -1) to (7, 4), x - 2 is the parameter times 5.
TEST(BezierPiece, SamplesLieAtEvenlySpacedParameters) {
  BezierPolygon polygon;
  polygon[0] = {2, -1, 0, 1};
  polygon[1] = {7, 4, 0, 1};
  PiecePolynomials line;
  to_polynomials(polygon, 1, false, line);
  PieceSamples piece;
  ASSERT_TRUE(line.sample(0.25, 0.5, 0, 1, piece));
  for (int k = 0; k < kPieceSamples; ++k) {
    const double s = 0.25 + 0.5 * k / (kPieceSamples - 1);
    EXPECT_DOUBLE_EQ(2 + 5 * s, piece[k].x) << k;
    EXPECT_DOUBLE_EQ(-1 + 5 * s, piece[k].y) << k;
  }
}

}  // namespace
}  // namespace travo
