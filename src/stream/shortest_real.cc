// Shortest round-trip text of reals, in fixed or exponent form.
#include "stream/shortest_real.h"

#include <charconv>
#include <cmath>
#include <cstring>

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

}  // namespace

std::size_t format_shortest_real(char* out, double value) {
  if (!std::isfinite(value)) return 0;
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
