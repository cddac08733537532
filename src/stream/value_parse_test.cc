// Tests that numbers are taken from value lines as the C library reads them.
#include "stream/value_parse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "stream/integer_text.h"

namespace travo {
namespace {

Line line_of(const std::string& text) {
  Line line;
  line.assign(text);
  return line;
}

// The value strtod gives, or `unchanged` when it reads no number.
double c_library_value(const std::string& text, double unchanged) {
  char* end;
  double v = std::strtod(text.c_str(), &end);
  return end == text.c_str() ? unchanged : v;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ParseReal, AgreesWithTheCLibrary) {
  const char* texts[] = {"1.5\n",
                         "  -0.25\n",
                         "-0\n",
                         "5.\n",
                         ".5\n",
                         "+2.5\n",
                         "1.5e3\n",
                         "1e-400\n",
                         "1e400\n",
                         "0x1p3\n",
                         "inf\n",
                         "-nan\n",
                         "12abc\n",
                         "abc\n",
                         "  .\n",
                         "\n",
                         "0.1\n",
                         "1234567890123456789\n",
                         "9007199254740993\n",
                         "0.30000000000000004\n",
                         "-1.0000000000000000000000001\n",
                         "3.14159 \n",
                         "2.5\t\n",
                         "1.2.3\n",
                         "--1\n",
                         "+-1\n"};
  for (const char* text : texts) {
    double expected = c_library_value(text, 7.0);
    double got = 7.0;
    parse_real(line_of(text), &got);
    EXPECT_TRUE(same_bits(expected, got) || (expected != expected && got != got)) << text << got;
    // The same read from the text where it stands, with other bytes after
    // it as in an input buffer.
    const std::string held = std::string(text) + "99\n";
    double in_place = 7.0;
    parse_real(std::string_view(held.data(), std::strlen(text)), &in_place);
    EXPECT_TRUE(same_bits(expected, in_place) || (expected != expected && in_place != in_place))
        << text << in_place << " in place";
  }
}

TEST(ParseReal, RandomDecimalsAgreeWithTheCLibrary) {
  std::mt19937_64 random(42);
  for (int i = 0; i < 200000; ++i) {
    int whole_digits = static_cast<int>(random() % 18);
    int decimals = static_cast<int>(random() % 18);
    std::string text = (random() & 1) ? "-" : "";
    for (int d = 0; d < whole_digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (whole_digits == 0) text += '0';
    text += '.';
    for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
    text += '\n';
    double got = 0.0;
    parse_real(line_of(text), &got);
    ASSERT_TRUE(same_bits(c_library_value(text, 0.0), got)) << text;
  }
}

TEST(ParseReal, DigitsStopAtTheLineEnd) {
  // A piece of a long line ends without a newline; the bytes its storage
  // holds after it are no part of the number.
  Line line = line_of("98765432109876");
  line.assign("12");
  double got = 0.0;
  parse_real(line, &got);
  EXPECT_EQ(12.0, got);
  line = line_of("0.123456789012345678");
  line.assign("0.1234567");
  parse_real(line, &got);
  EXPECT_EQ(0.1234567, got);
}

TEST(ParseInt, LeadingBlanksSignAndNoNumber) {
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {{"     1\n", 1}, {"-3\n", -3}, {"+8\n", 8},     {"64abc\n", 64},
                        {"x\n", 99},     {"\n", 99},   {"  \t 5\n", 5}, {" - 5\n", 99}};
  for (const Case& c : cases) {
    int value = 99;
    parse_int(line_of(c.text), &value);
    EXPECT_EQ(c.expected, value) << c.text;
    // The same read where the text stands, with other bytes after it.
    const std::string held = std::string(c.text) + "77\n";
    int in_place = 99;
    parse_int(std::string_view(held.data(), std::strlen(c.text)), &in_place);
    EXPECT_EQ(c.expected, in_place) << c.text << " in place";
  }
}

// The integer parse_decimal reads after the blanks, as every integer value
// was read before the short ones were taken at once; `unchanged` for none.
int plain_integer(const std::string& text, int unchanged) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && *p == ' ') ++p;
  const char* digits_end;
  const long n = parse_decimal(p, end, LeadingSpace::kWhiteSpace, kNumberCap, &digits_end);
  return digits_end == nullptr ? unchanged : static_cast<int>(n);
}

TEST(ParseInt, ShortAndLongDigitRunsAsTheDecimalReaderReadsThem) {
  const char* cases[] = {"0\n",          "     7",       "12345678\n",  "99999999\n",     "123456789\n",
                         "214748364\n",  "2147483647\n", "99999999999", "000000000012\n", "00000001",
                         "   42 junk\n", "8.5\n",        "-12345678\n", "1\r\n",          "    \t5\n",
                         "        42\n", "       \n"};
  for (const char* text : cases) {
    int value = 99;
    parse_int(std::string_view(text), &value);
    EXPECT_EQ(plain_integer(text, 99), value) << text;
  }
}

TEST(ParseInt, RandomDigitRunsAsTheDecimalReaderReadsThem) {
  std::mt19937 random(70);
  for (int i = 0; i < 2000; ++i) {
    std::string text(random() % 10, ' ');
    const std::size_t digits = random() % 13;
    for (std::size_t d = 0; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
    if (random() % 2 == 0) text += '\n';
    int value = -1;
    parse_int(std::string_view(text), &value);
    EXPECT_EQ(plain_integer(text, -1), value) << text;
  }
}

}  // namespace
}  // namespace travo
