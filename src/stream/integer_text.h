// Decimal integers in text: the one reader and the one writer of them.
#ifndef TRAVO_STREAM_INTEGER_TEXT_H_
#define TRAVO_STREAM_INTEGER_TEXT_H_

#include <climits>
#include <cstring>

#include "stream/line.h"

namespace travo {

// Which characters may stand before an integer.
enum class LeadingSpace {
  kBlanks,      // blanks and tabs, as between the columns of a code line
  kWhiteSpace,  // any white space, as the C library's number readers skip
};

// Readers stop the value growing once it reaches their cap; later digits
// are read and passed over.
constexpr long kCodeCap = 100000000;       // group codes and integer values
constexpr long kNumberCap = INT_MAX / 10;  // flags, counts and switch numbers

// Reads an optionally signed decimal integer at `p`, before `end`, after the
// leading space that `space` allows. Sets *digits_end to the first
// character after the digits, or to nullptr when there are none (and the
// result is then 0).
long parse_decimal(const char* p, const char* end, LeadingSpace space, long cap, const char** digits_end);

// The integer of an integer value line, as parse_decimal reads it after
// blanks and tabs; 0 when the line holds none.
inline int integer_value(const Line& line) {
  const char* digits_end;
  return static_cast<int>(
      parse_decimal(line.text, line.text + line.length, LeadingSpace::kBlanks, kCodeCap, &digits_end));
}

// Writes `value` right-justified in `width` columns ("%*ld") at `out`,
// which has room for 24 characters; returns the characters written.
int format_integer(char* out, long value, int width);

// The text "%3d\n" and NULs of every integer below 1000, eight bytes each.
struct SmallIntegerLines {
  char text[1000][8];
  constexpr SmallIntegerLines() : text() {
    for (int value = 0; value < 1000; ++value) {
      char* line = text[value];
      line[0] = value >= 100 ? static_cast<char>('0' + value / 100) : ' ';
      line[1] = value >= 10 ? static_cast<char>('0' + value / 10 % 10) : ' ';
      line[2] = static_cast<char>('0' + value % 10);
      line[3] = '\n';
    }
  }
};
inline constexpr SmallIntegerLines kSmallIntegerLines{};

// The plain path of set_integer_line, for any value and width.
void set_any_integer_line(Line& line, long value, int width);

// Sets `line` to `value` right-justified in `width` columns and a newline.
// The integers from 0 to 999 in at most three columns, most of those a
// drawing holds, come from a table.
inline void set_integer_line(Line& line, long value, int width = 0) {
  if (value < 0 || value >= 1000 || width > 3) {
    set_any_integer_line(line, value, width);
    return;
  }
  const int digits = 1 + (value >= 10) + (value >= 100);
  const int columns = digits > width ? digits : width;
  std::memcpy(line.text, kSmallIntegerLines.text[value] + 3 - columns, 5);  // the digits, newline and NUL
  line.length = columns + 1;
}

}  // namespace travo

#endif  // TRAVO_STREAM_INTEGER_TEXT_H_
