// Tests of plain decimals read quickly and reals passed on as written.
#include "later/real_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>


namespace travo {
namespace {

std::string shortest(double value) {
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::uint64_t bits_of(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Texts as drawings hold them, and as the random cases below make them.
std::string random_decimal(std::mt19937_64& random) {
  static const char* const kPrefixes[] = {"", "-", "0.", "-0.", "0.000", "1", "100000"};
  std::string text = kPrefixes[random() % 7];
  const int digits = 1 + static_cast<int>(random() % 19);
  const int point = static_cast<int>(random() % (digits + 2));
  for (int i = 0; i < digits; ++i) {
    if (i == point && text.find('.') == std::string::npos) text.push_back('.');
    text.push_back(static_cast<char>('0' + random() % 10));
  }
  return text;
}

TEST(RealTextTest, PlainDecimalsReadAsStrtodReadsThem) {
  std::mt19937_64 random(11);
  int read = 0;
  for (int n = 0; n < 200000; ++n) {
    const std::string text = random_decimal(random);
    double value = 12345;
    if (!read_plain_decimal(text, value)) continue;
    ++read;
    ASSERT_EQ(bits_of(value), bits_of(std::strtod(text.c_str(), nullptr))) << text;
  }
  EXPECT_GT(read, 50000);
}

TEST(RealTextTest, OnlyPlainDecimalsAreReadQuickly) {
  double value = 7;
  for (const char* text :
       {"", "-", ".", "1e5", " 1", "1 ", "+1", "1.2.3", "0x10", "inf", "nan", "12345678901234567890",
        "1000000000000000000", "-1000000000000000000", "1.00000000000000000000001", "12345678.90123456789"}) {
    EXPECT_FALSE(read_plain_decimal(text, value)) << text;
  }
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(read_plain_decimal("-0", value));
  EXPECT_TRUE(std::signbit(value));
  ASSERT_TRUE(read_plain_decimal(".5", value));
  EXPECT_EQ(value, 0.5);
  ASSERT_TRUE(read_plain_decimal("3.", value));
  EXPECT_EQ(value, 3);
}

// Digits of 2^53 and more, as a binary drawing's reals come out written
// whole: rounded once, ties to even, as strtod rounds them.
TEST(RealTextTest, LongDecimalsReadAsStrtodReadsThem) {
  for (const char* text :
       {"9007199254740993", "9007199254740995", "4503599627370496.5", "4503599627370497.5",
        "2251799813685248.25", "2251799813685248.75", "8573.7170140937012", "-0.07883883446830002",
        "302.39262396460134", "999999999999999999", "-999999999999999999", "99999999999999999.9",
        "00000000000000000000001.5", "0.00000000000000000001"}) {
    double value = 7;
    ASSERT_TRUE(read_plain_decimal(text, value)) << text;
    EXPECT_EQ(bits_of(value), bits_of(std::strtod(text, nullptr))) << text;
  }
}

// Every text found shortest is what the writer writes for its value; of
// random values' own shortest texts, those of up to 15 digits in fixed
// notation are found so.
TEST(RealTextTest, ShortestTextIsWhatTheWriterWrites) {
  std::mt19937_64 random(5);
  for (int n = 0; n < 200000; ++n) {
    const std::string text = random_decimal(random);
    if (is_shortest_real_text(text)) {
      ASSERT_EQ(shortest(std::strtod(text.c_str(), nullptr)), text) << text;
    }
  }
  std::uniform_real_distribution<double> spread(-30, 30);
  for (int n = 0; n < 100000; ++n) {
    const double value = std::round(std::pow(10, spread(random)) * 1e6) / 1e6;
    const std::string text = shortest(value);
    const bool fixed = text.find('e') == std::string::npos;
    std::size_t digits = 0;
    for (char c : text) digits += c >= '0' && c <= '9';
    if (fixed && digits <= 15 && std::fabs(value) < 1e15) {
      EXPECT_TRUE(is_shortest_real_text(text)) << text;
    }
  }
}

TEST(RealTextTest, TextsWrittenOtherwiseAreNotShortest) {
  for (const char* text : {"", "-", "-0", "0.0", "1.50", "01", "+1", " 1", "1e5", "100000", "0.0001", ".5",
                           "3.", "1.2345678901234567", "12345678901234567", "1,5", "0x1p3"}) {
    EXPECT_FALSE(is_shortest_real_text(text)) << text;
  }
  for (const char* text : {"0", "7966.896166", "-0.5", "10000", "0.001", "123456789012345", "1200"}) {
    EXPECT_TRUE(is_shortest_real_text(text)) << text;
    EXPECT_EQ(shortest(std::strtod(text, nullptr)), text);
  }
}

}  // namespace
}  // namespace travo
