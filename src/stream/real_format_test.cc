// Tests that the quick fixed-point formatter writes what printf and the
// exact integer path write, and reads back as its number.
#include "stream/real_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "stream/format.h"
#include "stream/value_parse.h"

namespace travo {
namespace {

// The buffer holds the longest text asked for here: a finite double has at most 309 whole digits,
// so with a sign, a point and 16 decimals it takes 327 characters.
std::string printf_form(double value, int precision) {
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", precision, value);
  return text;
}

// The quick form, or printf's where the quick formatter declines.
std::string quick_form(double value, int precision) {
  char text[64];
  std::size_t n = format_fixed_quickly(text, value, precision);
  // The formatter writes no terminating zero and its word-wide stores may leave stray bytes after
  // the text, so the string is built from the returned count.
  return n == 0 ? printf_form(value, precision) : std::string(text, n);
}

TEST(FormatFixedQuickly, EdgeValues) {
  // Several values are exact ties at some precision: 2.5 at 0 decimals gives 2 and 0.375 at 2
  // gives 0.38, both to even. 1.8e19 still fits in 64 bits at 0 decimals but not at 1, where the
  // formatter returns 0.
  const double values[] = {0.0,   -0.0,   0.5,    1.5,      2.5,     -2.5,       0.125,
                           0.375, 1e-30,  -1e-30, 0.00005,  0.00015, 123456.789, -1.25,
                           1e15,  9.5e18, 1.8e19, 4.9e-324, 2.0000,  1.23456789, 99999.99995,
                           0.1,   0.2,    0.3,    1e300,    -7.0e22, 5e-5,       0.45};
  for (double v : values) {
    // Going past 8 crosses from the quick path to precisions that format_fixed_quickly hands
    // straight to the exact one.
    for (int precision = 0; precision <= 16; ++precision) {
      EXPECT_EQ(printf_form(v, precision), quick_form(v, precision)) << v << " at " << precision;
    }
  }
}

TEST(FormatFixedQuickly, RandomValuesMatchPrintf) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> precision_of(0, 16);
  // Drawing the exponent rather than the value gives small and large magnitudes equal weight; a
  // uniform draw up to 10^16 would hardly ever give a value below 1.
  std::uniform_real_distribution<double> exponent_of(-12, 16);
  for (int i = 0; i < 200000; ++i) {
    double v = std::pow(10.0, exponent_of(random));
    if (random() & 1) v = -v;
    // Multiples of an eighth are exact in binary, so real ties occur: an odd eighth such as 0.125
    // at 2 decimals, an odd quarter at 1, a half at 0.
    if ((random() & 7) == 0) v = std::round(v * 8) / 8;  // many exact halves
    int precision = precision_of(random);
    ASSERT_EQ(printf_form(v, precision), quick_form(v, precision)) << v << " at " << precision;
  }
}

TEST(FormatFixedQuickly, DeclinesWhatItCannotWrite) {
  char text[64];
  // Infinity and NaN fail the quick path's limit comparison and are then turned away by their
  // exponent field. 1e300 is finite, but its binary exponent of 944 is over the 60 that
  // scaled_integer accepts.
  EXPECT_EQ(0u, format_fixed_quickly(text, INFINITY, 4));
  EXPECT_EQ(0u, format_fixed_quickly(text, NAN, 4));
  EXPECT_EQ(0u, format_fixed_quickly(text, 1e300, 4));
}

// Falls back to printf just as quick_form does, so the two can be compared even for values too
// large for 64 scaled bits.
std::string exact_form(double value, int precision) {
  char text[64];
  std::size_t n = format_fixed_exactly(text, value, precision);
  return n == 0 ? printf_form(value, precision) : std::string(text, n);
}

// Values the quick path must round as the exact one does: short decimal
// expansions, the halfway points of every precision and their neighbours,
// values about 10^8 and 2^52 after scaling, and zeros of both signs.
std::vector<double> rounding_table() {
  // 99999999.5 equals the quick limit at 0 decimals, so it must go the exact way, where the tie
  // rounds to the even 100000000, a whole part of nine digits.
  std::vector<double> values = {0.0, -0.0, 1e-300, -4.9e-324, 99999999.99995, 99999999.5, 4503599627370495.5};
  for (int decimals = 0; decimals <= 9; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    for (int k = -2000; k <= 2000; ++k) {
      // With decimals 2 and k 12 the first two are 0.12 and 0.125. Most halfway decimals have no
      // exact double, so their scaled product may land on the half although the value does not.
      // The last form passes 10^8 when k is negative.
      for (double v : {k / scale, (k + 0.5) / scale, (k * 7919 + 0.5) / scale, 99999999.0 - k / scale}) {
        values.push_back(v);
        // One step off a tie must round to its own side, however close it is. At k = 0 the
        // neighbours are the smallest subnormals of either sign.
        values.push_back(std::nextafter(v, INFINITY));
        values.push_back(std::nextafter(v, -INFINITY));
      }
    }
  }
  // Scaling brings each edge back to about 2^bits. 2^52 ends the quick path at 8 decimals, and
  // 2^53 is where real_as_written_exactly turns from division to reading the text.
  for (int bits = 40; bits <= 53; ++bits) {
    for (int precision = 0; precision <= 8; ++precision) {
      double edge = std::ldexp(1.0, bits) / std::pow(10.0, precision);
      values.push_back(edge);
      values.push_back(std::nextafter(edge, 0.0));
      values.push_back(-std::nextafter(edge, INFINITY));
    }
  }
  return values;
}

TEST(FormatFixedQuickly, WritesWhatTheExactPathWritesOnATable) {
  for (double v : rounding_table()) {
    for (int precision = 0; precision <= 9; ++precision) {
      ASSERT_EQ(exact_form(v, precision), quick_form(v, precision)) << v << " at " << precision;
    }
  }
}

TEST(FormatFixedQuickly, WritesWhatTheExactPathWritesForRandomDoubles) {
  std::mt19937_64 random(20261224);
  std::uniform_int_distribution<int> precision_of(0, 9);
  std::uniform_real_distribution<double> exponent_of(-6, 9);
  for (int i = 0; i < 500000; ++i) {
    double v = std::pow(10.0, exponent_of(random));
    if (random() & 1) v = -v;
    // Drawn before the value is finished, because the halfway case below is built for this
    // precision.
    int precision = precision_of(random);
    // Some values a short decimal expansion, or halfway at the precision.
    if ((random() & 3) == 0) v = std::round(v * 1e4) / 1e4;
    // For v = 3.27 at 1 decimal, floor gives 32 and the result is 32.5 / 10 = 3.25, a tie that is
    // written 3.2.
    if ((random() & 7) == 0)
      v = (std::floor(v * std::pow(10.0, precision)) + 0.5) / std::pow(10.0, precision);
    ASSERT_EQ(exact_form(v, precision), quick_form(v, precision)) << v << " at " << precision;
    ASSERT_EQ(printf_form(v, precision), quick_form(v, precision)) << v << " at " << precision;
  }
}

// Doubles of every exponent from 2^-30 to 2^60 with random fractions, and
// the values on each side of where the quick path ends: whole parts just
// below and at 10^8, and 2^52 over 10^8.
std::vector<double> bit_pattern_values() {
  std::mt19937_64 random(20261225);
  std::vector<double> values;
  for (int i = 0; i < 400000; ++i) {
    std::uint64_t exponent = 1023 - 30 + random() % 91;
    // The shift leaves 52 random fraction bits and the mask a random sign. The exponent field
    // stays between 993 and 1083, so no subnormal, infinity or NaN arises.
    std::uint64_t bits = (random() >> 12) | (exponent << 52) | (random() & (1ull << 63));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  // The last two lie at half a unit of the eighth decimal and just under half a unit of the
  // fourth, where the text turns from all zeros to a final 1.
  for (double edge : {1e8, 1e8 - 0.5, 45035996.27370496, 4503599627370496.0 / 1e8, 5e-9, 4.9999e-5}) {
    double v = edge;
    // Starting 40 doubles below the edge, the 80 steps upwards cover the edge itself and 39
    // doubles above it.
    for (int step = 0; step < 40; ++step) v = std::nextafter(v, 0.0);
    for (int step = 0; step < 80; ++step, v = std::nextafter(v, 1e300)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  return values;
}

TEST(FormatRealLine, WritesTheExactPathsTextForRandomBitPatterns) {
  std::vector<double> values = bit_pattern_values();
  for (std::size_t i = 0; i < values.size(); ++i) {
    double v = values[i];
    // Each value is tried at one precision, taken in turn from its index, which keeps this long
    // list to a single pass.
    int precision = static_cast<int>(i % 10);
    Line line;
    format_real_line(line, v, precision);
    ASSERT_EQ(exact_form(v, precision) + "\n", std::string(line.view())) << v << " at " << precision;
  }
}

// The number the written text stands for, read back from the text.
double read_back(double value, int precision) {
  Line line;
  format_real_line(line, value, precision);
  // An unlikely starting number, so that a parse that stored nothing would show as a mismatch.
  double number = -12345.0;
  parse_real(line, &number);
  return number;
}

// Equal as bits, so that the sign of a zero counts.
std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(RealAsWritten, IsTheNumberTheTextReadsBackAs) {
  // At 4 decimals 4.5e11 scales to 4.5e15, below 2^52, and is worked out by division;
  // 9.007199254740993e11 scales to 2^53 or more, so its number comes from the text.
  const double values[] = {0.0,      -0.0,        0.5,
                           2.5,      -2.5,        0.125,
                           1e-30,    -1e-30,      0.00005,
                           -0.00004, 1.23456789,  99999.99995,
                           1e15,     4.5e11,      9.007199254740993e11,
                           1e17,     9.5e18,      1.8e19,
                           4.9e-324, 1e300,       -7.0e22,
                           0.1,      0.3,         5e-5,
                           0.45,     8097.123456, -3.14159265358979,
                           INFINITY, -INFINITY};
  for (double v : values) {
    for (int precision = 0; precision <= 16; ++precision) {
      EXPECT_EQ(bits_of(read_back(v, precision)), bits_of(real_as_written(v, precision)))
          << v << " at " << precision;
    }
  }
  // NaN is tested apart because its bits may differ between two NaNs, so bits_of would be too
  // strict.
  EXPECT_TRUE(std::isnan(real_as_written(NAN, 4)));
}

TEST(RealAsWritten, QuickAndExactPathsAgreeOnATable) {
  for (double v : rounding_table()) {
    for (int precision = 0; precision <= 9; ++precision) {
      ASSERT_EQ(bits_of(real_as_written_exactly(v, precision)), bits_of(real_as_written(v, precision)))
          << v << " at " << precision;
    }
  }
}

TEST(FormatRealLineAndNumber, GivesTheLineAndTheNumberOfBothFunctions) {
  std::vector<double> values = rounding_table();
  // These are too large for the quick path at any precision, so they test that the line and the
  // number still agree when each is made the general way.
  values.insert(values.end(), {1e300, -7.0e22, 9.5e18, HUGE_VAL, -HUGE_VAL});
  for (double v : values) {
    for (int precision = 0; precision <= kMaxRealPrecision; ++precision) {
      Line expected, line;
      format_real_line(expected, v, precision);
      double number = format_real_line_and_number(line, v, precision);
      ASSERT_EQ(std::string(expected.view()), std::string(line.view())) << v << " at " << precision;
      ASSERT_EQ(bits_of(real_as_written(v, precision)), bits_of(number)) << v << " at " << precision;
    }
  }
}

TEST(FormatRealLineAndNumber, GivesTheNumberOfTheExactPathForRandomBitPatterns) {
  std::vector<double> values = bit_pattern_values();
  for (std::size_t i = 0; i < values.size(); ++i) {
    double v = values[i];
    int precision = static_cast<int>(i % 10);
    Line line;
    double number = format_real_line_and_number(line, v, precision);
    ASSERT_EQ(exact_form(v, precision) + "\n", std::string(line.view())) << v << " at " << precision;
    ASSERT_EQ(bits_of(real_as_written_exactly(v, precision)), bits_of(number)) << v << " at " << precision;
  }
}

// The inline path of four decimals gives what the general one gives.
TEST(FormatRealLineAndNumber, TheInlinePathOfFourDecimalsGivesTheSame) {
  std::vector<double> values = bit_pattern_values();
  const std::vector<double> table = rounding_table();
  values.insert(values.end(), table.begin(), table.end());
  for (double v : values) {
    Line expected, line;
    const double expected_number = format_real_line_and_number(expected, v, 4);
    // This function ends the line and divides the digits itself when the quick path takes the
    // value, and calls the general function otherwise.
    const double number = format_real_line_and_number_at<4>(line, v);
    ASSERT_EQ(std::string(expected.view()), std::string(line.view())) << v;
    ASSERT_EQ(bits_of(expected_number), bits_of(number)) << v;
  }
}

TEST(RealAsWritten, RandomValuesReadBackAlike) {
  std::mt19937_64 random(20261223);
  std::uniform_int_distribution<int> precision_of(0, 16);
  // Magnitudes run past 2^64, about 1.8e19, so some values need the general formatter even without
  // decimals.
  std::uniform_real_distribution<double> exponent_of(-8, 20);
  for (int i = 0; i < 200000; ++i) {
    double v = std::pow(10.0, exponent_of(random));
    if (random() & 1) v = -v;
    // An odd sixteenth such as 0.0625 is a tie at 3 decimals and is written 0.062.
    if ((random() & 7) == 0) v = std::round(v * 16) / 16;  // many exact halves
    int precision = precision_of(random);
    ASSERT_EQ(bits_of(read_back(v, precision)), bits_of(real_as_written(v, precision)))
        << v << " at " << precision;
  }
}

}  // namespace
}  // namespace travo
