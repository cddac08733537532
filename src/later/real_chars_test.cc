// Tests of reals written as std::to_chars writes them.
#include "later/real_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tests/hard_doubles.h"

namespace travo {
namespace {

// Holds write_real_chars to the text of std::to_chars, character for character. Two helpers return
// what each writer makes of a double; one test compares the first with literal texts, the others
// compare the two helpers. The buffer here has the full kRealCharsRoom because the writer may
// store characters past the length it returns.
std::string written(double value) {
  char text[kRealCharsRoom];
  return std::string(text, write_real_chars(text, value));
}

std::string by_library(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(RealCharsTest, WritesTheShortestTextInTheShorterForm) {
  struct Case {
    double value;
    const char* text;
  };
  // The shorter form wins and fixed wins a tie: 0.001 takes five characters either way and stays
  // fixed, while 0.0001 would take six against the five of 1e-04.
  const Case cases[] = {
      {8573.7170140937, "8573.7170140937"},
      {0.1, "0.1"},
      {-0.07883883446830002, "-0.07883883446830002"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {0.00001, "1e-05"},
      {0.000015, "1.5e-05"},
      {100000, "1e+05"},
      {12345, "12345"},
      {123456.5, "123456.5"},
      {1.5e20, "1.5e+20"},
      {0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {0.5, "0.5"},
      {9007199254740993.0, "9007199254740992"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(c.value), c.text) << c.text;
}

TEST(RealCharsTest, WritesNonFiniteValuesAsTheLibraryDoes) {
  EXPECT_EQ(written(std::numeric_limits<double>::infinity()),
            by_library(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(written(-std::numeric_limits<double>::infinity()),
            by_library(-std::numeric_limits<double>::infinity()));
  // Texts are compared, not values, since a NaN is unequal even to itself.
  EXPECT_EQ(written(std::numeric_limits<double>::quiet_NaN()),
            by_library(std::numeric_limits<double>::quiet_NaN()));
}

// Coordinates and bulges as flattened curves make them, values of every
// magnitude, and the neighbours of short decimals, whose shortest text is
// decided by the last digit.
TEST(RealCharsTest, MatchesTheLibraryOnManyValues) {
  int differences = 0;
  test::for_each_hard_double({.least_binary_exponent = -45, .negative_decimals = true}, [&](double value) {
    // The count rises only on a mismatch and goes on after the tenth, where printing stops, so the
    // final check still reports the full number.
    if (written(value) != by_library(value) && ++differences <= 10) {
      ADD_FAILURE() << by_library(value) << " written as " << written(value);
    }
  });
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace travo
