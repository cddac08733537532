// Tests that the text worked out from a decimal's digits is the text that
// parsing the decimal and formatting its number gives.
#include "stream/decimal_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "stream/real_format.h"
#include "stream/value_parse.h"

namespace travo {
namespace {

// What fixed_text_of_decimal writes, or "" when it refuses the text. A
// short text goes the quick way too, with bytes after it that a line
// buffer may hold, and must give the same.
std::string from_digits(const std::string& text, int precision) {
  char out[kFixedDecimalRoom];
  std::size_t n = fixed_text_of_decimal(text, precision, out);
  EXPECT_LE(n, kMaxFixedDecimalChars) << text;
  std::string general(out, n);
  if (text.size() < 16) {
    char held[32];
    std::memset(held, '9', sizeof held);
    std::memcpy(held + text.size(), "\n.5-0", 6);
    std::memcpy(held, text.data(), text.size());
    char quick_out[kFixedDecimalRoom];
    std::size_t quick = fixed_text_of_short_decimal(held, text.size(), precision, quick_out);
    EXPECT_EQ(general, std::string(quick_out, quick)) << text << " /F" << precision;
  }
  return general;
}

// The text of the plain path: the number parse_real reads, formatted.
std::string parsed_and_formatted(const std::string& text, int precision) {
  Line line;
  line.assign(text + "\n");
  double value = 0.0;
  parse_real(line, &value);
  char out[64];
  std::size_t n = format_fixed_quickly(out, value, precision);
  return std::string(out, n);
}

// Every text the rule takes gives the plain path's text.
void expect_plain_path_text(const std::string& text, int precision) {
  std::string quick = from_digits(text, precision);
  if (!quick.empty()) {
    ASSERT_EQ(parsed_and_formatted(text, precision), quick) << text << " /F" << precision;
  }
}

struct Case {
  const char* text;
  int precision;
  const char* written;  // "" where the rule refuses the text
};

TEST(FixedTextOfDecimal, WritesOrRefusesAsTheTableSays) {
  const Case cases[] = {
      {"8000.897885", 4, "8000.8979"},  // rounded up
      {"5692.34201", 4, "5692.3420"},   // rounded down
      {"0.0", 4, "0.0000"},             // padded
      {"10000.0", 4, "10000.0000"},
      {"-12.5", 4, "-12.5000"},
      {"-0", 4, "-0.0000"},  // the zero keeps its sign
      {"-0.00004", 4, "-0.0000"},
      {"7", 0, "7"},
      {"7.6", 0, "8"},
      {"5.", 2, "5.00"},
      {"0.99996", 4, "1.0000"},         // a carry into the whole part
      {"-19.99995001", 4, "-20.0000"},  // a carry over the point
      {"9.99996", 4, ""},               // a carry into a new leading digit
      {"1.00005", 4, ""},               // on a rounding boundary
      {"2.5", 0, ""},
      {"1.000050001", 4, "1.0001"},  // just above the boundary
      {"123456789012.345", 3, "123456789012.345"},
      {"1234567890123.45", 3, ""},  // sixteen digits with the decimals written
      {"1.0", 15, ""},
      {"12345678901234.5", 1, "12345678901234.5"},
      {"007.5", 4, ""},  // leading zeros
      {"+1.5", 4, ""},
      {" 1.5", 4, ""},
      {"1.5 ", 4, ""},
      {".5", 4, ""},
      {"-.5", 4, ""},
      {"1e3", 4, ""},
      {"1.5e3", 4, ""},
      {"", 4, ""},
      {"-", 4, ""},
      {"abc", 4, ""},
      {"1.2.3", 4, ""},
      {"1.5", -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.written, from_digits(c.text, c.precision)) << c.text << " /F" << c.precision;
    if (c.precision >= 0) expect_plain_path_text(c.text, c.precision);
  }
}

// Each whole part with every run of up to four decimals, at every
// precision that writes no more than fifteen digits.
TEST(FixedTextOfDecimal, AgreesWithParseAndFormatOnEveryShortDecimal) {
  const char* wholes[] = {"0", "-0", "1", "-9", "99", "4503", "99999999", "-123456789", "9999999999"};
  for (const char* whole : wholes) {
    for (int width = 0; width <= 4; ++width) {
      int count = 1;
      for (int i = 0; i < width; ++i) count *= 10;
      for (int n = 0; n < count; ++n) {
        std::string text = whole;
        if (width > 0) {
          std::string decimals = std::to_string(n);
          text += '.';
          text.append(static_cast<std::size_t>(width) - decimals.size(), '0');
          text += decimals;
        }
        for (int precision = 0; precision <= 6; ++precision) expect_plain_path_text(text, precision);
      }
    }
  }
}

// Random decimals of every length, rich in nines, fives and zeros, which
// make carries and boundaries, at every precision.
TEST(FixedTextOfDecimal, AgreesWithParseAndFormatOnRandomDecimals) {
  std::mt19937_64 random(15);
  const char digits[] = "0123456789999555000";
  auto digit_run = [&](int length) {
    std::string run;
    for (int i = 0; i < length; ++i) run.push_back(digits[random() % (sizeof digits - 1)]);
    return run;
  };
  int taken = 0;
  for (int i = 0; i < 400000; ++i) {
    std::string whole = digit_run(1 + static_cast<int>(random() % 12));
    if (whole.size() > 1 && whole[0] == '0') whole[0] = '1';
    std::string text = random() % 2 ? "-" : "";
    text += whole;
    if (random() % 8 != 0) {
      text += '.';
      text += digit_run(static_cast<int>(random() % 14));
    }
    int precision = static_cast<int>(random() % (kMaxRealPrecision + 1));
    expect_plain_path_text(text, precision);
    if (!from_digits(text, precision).empty()) ++taken;
  }
  EXPECT_GT(taken, 100000);  // the rule takes the usual shapes, not only a few
}

}  // namespace
}  // namespace travo
