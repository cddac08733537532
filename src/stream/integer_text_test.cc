// Tests that integer lines, from the table or written digit by digit, are
// what printf's "%*ld\n" writes.
#include "stream/integer_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace travo {
namespace {

std::string printf_line(long value, int width) {
  char text[48];
  std::snprintf(text, sizeof text, "%*ld\n", width, value);
  return text;
}

TEST(SetIntegerLine, TableAndDigitsWriteWhatPrintfWrites) {
  // The values sit on both sides of each change from one to four digits, and so of 1000, where the
  // table ends; negative ones take the plain path at every width.
  const long values[] = {0, 1, 9, 10, 62, 99, 100, 256, 999, 1000, 32767, -1, -99, -1000, 1234567890};
  for (long value : values) {
    for (int width = 0; width <= 5; ++width) {
      Line quick, plain;
      set_integer_line(quick, value, width);
      set_any_integer_line(plain, value, width);
      EXPECT_EQ(printf_line(value, width), std::string(quick.view())) << value << " in " << width;
      EXPECT_EQ(printf_line(value, width), std::string(plain.view())) << value << " in " << width;
      // For 7 in width 1 the table's path copies the digit, the newline and three NULs; length is
      // then 2, the place of the first NUL.
      EXPECT_EQ('\0', quick.text[quick.length]) << value << " in " << width;
    }
  }
}

TEST(SetIntegerLine, EveryValueOfTheTable) {
  for (long value = 0; value < 1000; ++value) {
    // Width 0 copies from the first digit of a table entry, width 3 from its start with the
    // blanks.
    for (int width : {0, 3}) {
      Line line;
      set_integer_line(line, value, width);
      ASSERT_EQ(printf_line(value, width), std::string(line.view())) << value << " in " << width;
    }
  }
}

}  // namespace
}  // namespace travo
