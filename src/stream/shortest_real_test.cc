// Tests of the shortest round-trip text of reals.
#include "stream/shortest_real.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tests/hard_doubles.h"

namespace travo {
namespace {

// The buffer has exactly the promised room and gets no NUL, so the returned length alone bounds
// the string; a length of 0 gives an empty one.
std::string shortest(double value) {
  char text[kMaxShortestRealChars];
  return std::string(text, format_shortest_real(text, value));
}

struct RealCase {
  double value;
  const char* expected;  // as Python's repr() writes the value
};

TEST(ShortestRealTest, LaysOutDigitsAsAsciiDxfWritersDo) {
  // Both edges of fixed notation are here from either side: 1e15 and 0.0001 stay fixed, 1e16 and
  // 0.00001 turn to exponent form. 9999999999999998.0 lies above 2^53, so find_shortest_digits
  // declines it and the fixed layout comes from write_fixed.
  const RealCase cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {0.1, "0.1"},
      {1234.5, "1234.5"},
      {100000.0, "100000.0"},
      {1e15, "1000000000000000.0"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e16, "1e+16"},
      {1e22, "1e+22"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {0.00001, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1.2345e-9, "1.2345e-09"},
      {-8573.7170140937, "-8573.7170140937"},
      {9007199254740991.0, "9007199254740991.0"},
      {1e14, "100000000000000.0"},
      {3e15, "3000000000000000.0"},
      {123456789012345678.0, "1.2345678901234568e+17"},
      {2.5e300, "2.5e+300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {1.0000000000000002, "1.0000000000000002"},
      {0.30000000000000004, "0.30000000000000004"},
      {-1.0590591645576584, "-1.0590591645576584"},
      {2452642.8550509373, "2452642.8550509373"},
      {-3.77072757768247, "-3.77072757768247"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(c.expected, shortest(c.value)) << c.expected;
}

// Reals as the library writes their shortest digits in exponent form,
// laid out again in fixed notation for exponents -4 to 15.
std::string from_library(double value) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  const std::string scientific(text, end);
  const std::size_t e = scientific.find('e');
  // std::stoi takes the sign and leading zeros as they stand: "+05" gives 5, "-05" gives -5.
  const int exponent = std::stoi(scientific.substr(e + 1));
  // The bounds repeat kLowestFixedExponent and kHighestFixedExponent of shortest_real.cc, so a
  // change there must be made here too.
  if (exponent < -4 || exponent > 15) return scientific;
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') digits += c;
  }
  std::string fixed = negative ? "-" : "";
  // For 1.5e-03 two zeros go between the point and the digits: "0.0015".
  if (exponent < 0) return fixed + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  // For 1e+05 `whole` is 6, so the single digit gets five zeros and then ".0": "100000.0".
  if (digits.size() <= whole) return fixed + digits + std::string(whole - digits.size(), '0') + ".0";
  return fixed + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Coordinates, short decimals of every magnitude and their neighbours,
// values of every magnitude and bit pattern (the finite ones: the others
// have no text).
TEST(ShortestRealTest, LaysOutTheLibrarysDigits) {
  int differences = 0;
  test::for_each_hard_double({.random_rounds = 200000}, [&](double value) {
    // The finite check must come first: "inf" has no exponent to parse, and std::stoi would throw
    // in from_library. The count goes up at every mismatch, but only the first ten are printed.
    if (std::isfinite(value) && shortest(value) != from_library(value) && ++differences <= 10) {
      ADD_FAILURE() << from_library(value) << " written as " << shortest(value);
    }
  });
  EXPECT_EQ(differences, 0);
}

TEST(ShortestRealTest, TextReadsBackAsTheSameDouble) {
  // A fixed seed gives the same bit patterns on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    std::string text = shortest(value);
    ASSERT_LE(text.size(), kMaxShortestRealChars);
    double back = std::strtod(text.c_str(), nullptr);
    // Bytes are compared because == would take -0.0 and 0.0 for the same value.
    ASSERT_EQ(0, std::memcmp(&value, &back, sizeof value)) << text;
  }
}

TEST(ShortestRealTest, LongestTextsFitTheirRoom) {
  // A sign, 17 digits, a point and "e-300" make 24 characters.
  EXPECT_EQ(kMaxShortestRealChars, shortest(-1.2345678901234567e-300).size());
  // The longest negative fixed text below one: "-0.", three zeros and 17 digits make 23.
  EXPECT_EQ(23u, shortest(-0.00012345678901234567).size());
}

TEST(ShortestRealTest, InfinitiesAndNanHaveNoText) {
  EXPECT_EQ("", shortest(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("", shortest(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("", shortest(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace travo
