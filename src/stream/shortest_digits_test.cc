// Tests of the shortest digits of reals, against the digits std::to_chars
// finds.
#include "stream/shortest_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "tests/hard_doubles.h"

namespace travo {
namespace {

// The digits and exponent of the library's shortest exponent form, as
// "digits e exponent".
std::string by_library(double value) {
  char text[64];
  char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific).ptr;
  std::string digits, exponent;
  bool in_exponent = false;
  for (const char* p = text; p < end; ++p) {
    if (*p == 'e') {
      in_exponent = true;
    } else if (in_exponent) {
      exponent += *p;
    } else if (*p != '.') {
      digits += *p;
    }
  }
  return digits + " e " + std::to_string(std::stoi(exponent));
}

std::string found(double value) {
  ShortestDigits shortest;
  if (!find_shortest_digits(value, shortest)) return "declined";
  DigitText text;
  write_digit_text(text, shortest.digits, shortest.count);
  return std::string(text.digits(shortest.count), static_cast<std::size_t>(shortest.count)) + " e " +
         std::to_string(shortest.exponent);
}

TEST(ShortestDigitsTest, FindsTheDigitsOfReals) {
  struct Case {
    double value;
    const char* digits;
  };
  const Case cases[] = {
      {8573.7170140937, "85737170140937 e 3"},
      {-0.07883883446830002, "7883883446830002 e -2"},
      {0.1, "1 e -1"},
      {0.3, "3 e -1"},
      {1e-10, "1 e -10"},
      {123456.789, "123456789 e 5"},
      {9007199254740991.0, "9007199254740991 e 15"},
      {1.0000000000000002, "10000000000000002 e 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.value), c.digits) << c.digits;
}

// Powers of two, values beyond the range, zeros and the non-finite are
// left to the library.
TEST(ShortestDigitsTest, DeclinesWhatItDoesNotWorkOut) {
  for (double value : {0.0, -0.0, 0.5, 1.0, 1024.0, 1e-12, 1e17, 9007199254740994.0, 5e-324,
                       std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(found(value), "declined") << value;
  }
}

// Coordinates, values of every magnitude and bit pattern, and the
// neighbours of short decimals, whose shortest digits turn on the last one.
TEST(ShortestDigitsTest, MatchesTheLibraryOnManyValues) {
  int differences = 0;
  test::for_each_hard_double({}, [&](double value) {
    const std::string digits = found(value);
    if (digits != "declined" && digits != by_library(value) && ++differences <= 10) {
      ADD_FAILURE() << by_library(value) << " found as " << digits;
    }
  });
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace travo
