// Tests that a vertex written from its text gives the bytes that its
// numbers written group by group give, as any corner.
#include "geometry/vertex_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "stream/real_format.h"
#include "tests/stream_fixture.h"

namespace travo {
namespace {

class VertexTextTest : public test::StreamTest {
 protected:
  // The CREATE file's text of the vertex written as `corner` with
  // `precision` decimals, from its text when `from_text`, else from its
  // numbers.
  std::string written(double x, double y, double z, int corner, bool from_text, int precision = 4) {
    SetUp();
    options.real_precision = precision;
    start_translation();
    VertexText text;
    if (from_text) make_vertex_text(t(), x, y, z, &text);
    write_vertex_text(t(), text, corner, x, y, z);
    return create_text();
  }
};

TEST_F(VertexTextTest, TextAndNumbersWriteTheSameGroups) {
  struct Case {
    double x, y, z;
    int precision;
  };
  const Case cases[] = {
      {1.5, -2.25, 0.0, 4},        {-0.0, 1e-9, -1e-9, 4},  {12345678.9, 99999999.99996, 3, 4},
      {1e300, 2.0, 3.0, 4},        {0.1, 0.2, 0.3, 8},      {0.1, 0.2, 0.3, 16},
      {8097.123456, 1.0, -7.5, 0}, {INFINITY, 1.0, 2.0, 4}, {-12345678.87654321, 5e-5, 1, 8}};
  for (const Case& c : cases) {
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(written(c.x, c.y, c.z, corner, false, c.precision),
                written(c.x, c.y, c.z, corner, true, c.precision))
          << c.x << " " << c.y << " " << c.z << " at " << c.precision << ", corner " << corner;
    }
  }
}

// The same at random, where most values take the quick path in place, and
// at the halfway values (odd multiples of 2^-5 at four decimals) that it
// leaves to the exact one.
TEST_F(VertexTextTest, TextAndNumbersWriteTheSameGroupsAtRandom) {
  std::mt19937_64 random(20261223);
  std::uniform_real_distribution<double> exponent_of(-6, 13);
  std::vector<double> values;
  for (int i = 0; i < 3000; ++i)
    values.push_back((random() & 1 ? -1 : 1) * std::pow(10.0, exponent_of(random)));
  for (int i = 0; i < 300; ++i)
    values.push_back(static_cast<double>(2 * static_cast<int>(random() % 100000) + 1) / 32);
  for (int precision : {4, 3}) {
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
      const double x = values[i], y = values[i + 1], z = values[i + 2];
      ASSERT_EQ(written(x, y, z, 1, false, precision), written(x, y, z, 1, true, precision))
          << x << " " << y << " " << z << " at " << precision;
    }
  }
}

TEST_F(VertexTextTest, CornerSetsTheSecondDigitOfEachCode) {
  EXPECT_EQ(" 12\r\n1.0000\r\n 22\r\n-2.5000\r\n 32\r\n0.0000\r\n", written(1.0, -2.5, 0.0, 2, true));
}

TEST_F(VertexTextTest, ValuesTheQuickFormatterDeclinesLeaveTheTextEmpty) {
  VertexText text;
  make_vertex_text(t(), 1.0, 1e300, 2.0, &text);
  EXPECT_EQ(0, text.length);
  make_vertex_text(t(), 1.0, 2.0, 3.0, &text);
  EXPECT_NE(0, text.length);
}

// A text made from reals as read is the text of the reals rounded to their
// decimals, which is what the conversions write: at every precision,
// around the largest values that still get a text, and at random.
TEST_F(VertexTextTest, TextOfRealsAsReadIsTheTextOfTheirNumbers) {
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> exponent_of(-10, 16);
  std::vector<double> values = {
      0.0, -0.0, 1e-9, -4e-9, 0.5, 45035995.99999999, 45035996.00000001, 99999999.99999999, 1e8, 1e15};
  for (int i = 0; i < 20000; ++i)
    values.push_back((random() & 1 ? -1 : 1) * std::pow(10.0, exponent_of(random)));
  for (int precision = 0; precision <= 16; ++precision) {
    options.real_precision = precision;
    start_translation();
    for (double v : values) {
      VertexText as_read, rounded;
      make_vertex_text(t(), v, v, v, &as_read);
      if (as_read.length == 0) continue;
      const double number = real_as_written(v, precision);
      make_vertex_text(t(), number, number, number, &rounded);
      ASSERT_EQ(std::string(as_read.text, as_read.length), std::string(rounded.text, rounded.length))
          << v << " at " << precision;
    }
  }
}

}  // namespace
}  // namespace travo
