// Shortest round-trip text of reals, in fixed or exponent form.
#include "stream/shortest_real.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "stream/shortest_digits.h"

namespace travo {
namespace {

// Decimal exponents written in fixed notation.
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = 15;

// The significant digits and decimal exponent of exponent-form text
// "d[.ddd]e(+|-)dd" ending in a NUL.
struct Decimal {
  char digits[20];
  int count = 0;
  int exponent = 0;
};

Decimal split_exponent_form(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  ++p;  // 'e'
  bool negative = *p++ == '-';
  for (; *p >= '0' && *p <= '9'; ++p) d.exponent = d.exponent * 10 + (*p - '0');
  if (negative) d.exponent = -d.exponent;
  return d;
}

char* write_fixed(char* out, const Decimal& d) {
  if (d.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > d.exponent; --i) *out++ = '0';
    std::memcpy(out, d.digits, static_cast<std::size_t>(d.count));
    return out + d.count;
  }
  int whole = d.exponent + 1;
  for (int i = 0; i < whole; ++i) *out++ = i < d.count ? d.digits[i] : '0';
  *out++ = '.';
  if (d.count <= whole) {
    *out++ = '0';
    return out;
  }
  std::memcpy(out, d.digits + whole, static_cast<std::size_t>(d.count - whole));
  return out + (d.count - whole);
}

// The text of digits found without the library, laid out at `out` (room
// for 48 characters) by copies of a fixed length that may run past it;
// returns its length.
std::size_t lay_out_digits(char* out, const ShortestDigits& shortest) {
  DigitText text;
  write_digit_text(text, shortest.digits, shortest.count);
  const char* d = text.digits(shortest.count);
  const int n = shortest.count, exponent = shortest.exponent;
  if (exponent >= kLowestFixedExponent && exponent < 0) {
    std::memset(out, '0', 8);
    out[1] = '.';
    std::memcpy(out + 1 - exponent, d, 24);
    return static_cast<std::size_t>(1 - exponent + n);
  }
  if (exponent >= 0 && exponent <= kHighestFixedExponent) {
    const int whole = exponent + 1;
    std::memcpy(out, d, 24);
    if (n <= whole) {
      std::memset(out + n, '0', 16);
      out[whole] = '.';
      out[whole + 1] = '0';
      return static_cast<std::size_t>(whole + 2);
    }
    std::memcpy(out + whole + 1, d + whole, 24);
    out[whole] = '.';
    return static_cast<std::size_t>(n + 1);
  }
  return static_cast<std::size_t>(write_exponent_form(out, d, n, exponent) - out);
}

}  // namespace

std::size_t format_shortest_real(char* out, double value) {
  if (!std::isfinite(value)) return 0;
  if (value == 0) {  // the commonest real of a drawing, without the general path
    const bool negative = std::signbit(value);
    std::memcpy(out, negative ? "-0.0" : "0.0", 4);
    return negative ? 4 : 3;
  }
  ShortestDigits shortest;
  if (find_shortest_digits(value, shortest)) {
    // At most 23 characters, and a sign.
    char text[48];
    const std::size_t length = lay_out_digits(text, shortest);
    if (value >= 0) {
      std::memcpy(out, text, kMaxShortestRealChars);
      return length;
    }
    out[0] = '-';
    std::memcpy(out + 1, text, kMaxShortestRealChars - 1);
    return length + 1;
  }
  char text[kMaxShortestRealChars + 8];
  char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr;
  *end = '\0';
  const char* unsigned_text = text[0] == '-' ? text + 1 : text;
  Decimal d = split_exponent_form(unsigned_text);
  if (d.exponent < kLowestFixedExponent || d.exponent > kHighestFixedExponent) {
    std::memcpy(out, text, static_cast<std::size_t>(end - text));
    return static_cast<std::size_t>(end - text);
  }
  char* o = out;
  if (unsigned_text != text) *o++ = '-';
  return static_cast<std::size_t>(write_fixed(o, d) - out);
}

}  // namespace travo
