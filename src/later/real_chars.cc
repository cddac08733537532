// Reals written as std::to_chars writes them, from their shortest digits.
#include "later/real_chars.h"

#include <charconv>
#include <cstring>

#include "stream/shortest_digits.h"

namespace travo {
namespace {

// Writes the `count` digits of `digits`, the first standing for 10^exponent
// (-11 to 15), in the shorter of fixed and exponent form, fixed on a tie.
// Copies of a fixed length, which the compiler makes a few moves, may
// write past the text's end, up to kRealCharsRoom characters.
char* write_decimal(char* out, std::uint64_t digits, int count, int exponent) {
  DigitText text;
  write_digit_text(text, digits, count);
  const char* d = text.digits(count);
  const std::size_t n = static_cast<std::size_t>(count);
  const int exponent_length = count + (count > 1 ? 1 : 0) + 4;
  const int fixed_length = exponent < 0            ? count + 1 - exponent
                           : count <= exponent + 1 ? exponent + 1
                                                   : count + 1;
  if (fixed_length <= exponent_length) {
    if (exponent < 0) {
      const std::size_t zeros = static_cast<std::size_t>(-exponent);
      std::memset(out, '0', 16);
      out[1] = '.';
      std::memcpy(out + zeros + 1, d, 24);
      return out + zeros + 1 + n;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    std::memcpy(out, d, 24);
    if (n <= whole) {
      std::memset(out + n, '0', 16);
      return out + whole;
    }
    std::memcpy(out + whole + 1, d + whole, 24);
    out[whole] = '.';
    return out + n + 1;
  }
  return write_exponent_form(out, d, count, exponent);
}

}  // namespace

std::size_t write_real_chars(char* out, double value) {
  ShortestDigits shortest;
  if (!find_shortest_digits(value, shortest)) {
    return static_cast<std::size_t>(std::to_chars(out, out + kRealCharsRoom, value).ptr - out);
  }
  char* start = out;
  if (value < 0) *out++ = '-';
  return static_cast<std::size_t>(write_decimal(out, shortest.digits, shortest.count, shortest.exponent) -
                                  start);
}

}  // namespace travo
