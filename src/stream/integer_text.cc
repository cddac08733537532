// Reading and writing decimal integers.
#include "stream/integer_text.h"

#include <charconv>
#include <cstring>

namespace travo {
namespace {

bool is_leading_space(char c, LeadingSpace space) {
  if (c == ' ' || c == '\t') return true;
  // In ASCII the range from tab to CR also takes in LF, VT and FF, so only kWhiteSpace lets the
  // search for a number run past a line end.
  return space == LeadingSpace::kWhiteSpace && c >= '\t' && c <= '\r';
}

}  // namespace

long parse_decimal(const char* p, const char* end, LeadingSpace space, long cap, const char** digits_end) {
  while (p < end && is_leading_space(*p, space)) ++p;
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* first = p;
  long value = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    // The test comes before the multiplication, so the value ends at 10 * cap - 1 at most: with
    // kNumberCap that is 2147483639, which still fits a 32-bit int.
    if (value < cap) value = value * 10 + (*p - '0');
    ++p;
  }
  *digits_end = p == first ? nullptr : p;
  return negative ? -value : value;
}

int format_integer(char* out, long value, int width) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  (void)ec;
  int length = static_cast<int>(end - digits);
  // A value longer than its width is written whole and unpadded: 1234 in 3 columns gives four
  // characters.
  int pad = length < width ? width - length : 0;
  std::memset(out, ' ', static_cast<std::size_t>(pad));
  std::memcpy(out + pad, digits, static_cast<std::size_t>(length));
  return pad + length;
}

void set_any_integer_line(Line& line, long value, int width) {
  int n = format_integer(line.text, value, width);
  line.text[n] = '\n';
  line.text[n + 1] = '\0';
  line.length = n + 1;
}

}  // namespace travo
