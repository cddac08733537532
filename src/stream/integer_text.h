// Decimal integers in text: the one reader and the one writer of them.
#ifndef TRAVO_STREAM_INTEGER_TEXT_H_
#define TRAVO_STREAM_INTEGER_TEXT_H_

#include <climits>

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

// Sets `line` to `value` right-justified in `width` columns and a newline.
void set_integer_line(Line& line, long value, int width = 0);

}  // namespace travo

#endif  // TRAVO_STREAM_INTEGER_TEXT_H_
