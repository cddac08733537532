// Tests of the default chord tolerance and of the user's tolerance.
#include "geometry/chord_tolerance.h"

#include <gtest/gtest.h>

#include <limits>

namespace travo {
namespace {

// Checks the tolerance rules by value: the default scales with the curve's size whatever its sign
// and stops at a floor, while a user's tolerance passes through or is refused. A refusal is read
// as a negative result, not as -1 exactly.
TEST(ChordTolerance, DefaultGrowsWithTheCurve) {
  EXPECT_DOUBLE_EQ(kRelativeChordTolerance * 10, default_chord_tolerance(10));
  EXPECT_DOUBLE_EQ(1000 * default_chord_tolerance(2), default_chord_tolerance(2000));
  EXPECT_DOUBLE_EQ(default_chord_tolerance(3), default_chord_tolerance(-3));
}

TEST(ChordTolerance, DefaultHasAFloor) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_DOUBLE_EQ(kMinChordTolerance, default_chord_tolerance(0));
  // The share would be 1e-4 * 1e-12 = 1e-16, far under the floor of 1e-9.
  EXPECT_DOUBLE_EQ(kMinChordTolerance, default_chord_tolerance(1e-12));
  EXPECT_DOUBLE_EQ(kMinChordTolerance, default_chord_tolerance(nan));
  EXPECT_DOUBLE_EQ(kMinChordTolerance, default_chord_tolerance(inf));
}

TEST(ChordTolerance, UserToleranceWinsAndBadOnesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The default for size 1e6 would be 100, so 0.5 shows that the size plays no part here.
  EXPECT_DOUBLE_EQ(0.5, chord_tolerance_for(0.5, 1e6));
  EXPECT_DOUBLE_EQ(default_chord_tolerance(40), chord_tolerance_for(0, 40));
  EXPECT_LT(chord_tolerance_for(-0.1, 40), 0);
  EXPECT_LT(chord_tolerance_for(nan, 40), 0);
  EXPECT_LT(chord_tolerance_for(inf, 40), 0);
}

}  // namespace
}  // namespace travo
