// Rounding a decimal as text to the decimals write_real writes.
#include "stream/decimal_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace travo {
namespace {

constexpr std::size_t kMaxExactDigits = 15;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Adds one to the last digit before `end`, carrying over nines (and the
// decimal point); false when every digit down to `first` was a nine.
bool round_up(char* first, char* end) {
  for (char* p = end; p-- > first;) {
    if (*p == '.') continue;
    if (*p != '9') {
      ++*p;
      return true;
    }
    *p = '0';
  }
  return false;
}

// True when the dropped digits `d` (at least one) stand for more than half
// a unit of the last digit kept; false for less. *tie is set when they are
// exactly half.
bool above_half(std::string_view d, bool* tie) {
  *tie = false;
  if (d[0] != '5') return d[0] > '5';
  for (std::size_t i = 1; i < d.size(); ++i) {
    if (d[i] != '0') return true;
  }
  *tie = true;
  return false;
}

// Finishes a text whose kept digits are written up to `end`, where the
// decimal's digits from `dropped` on (at least one) are left out: rounds
// it as the dropped digits say. Returns its length; 0 for a decimal on a
// rounding boundary or a carry into a new leading digit.
std::size_t round_dropped(char* out, char* digits, char* end, std::string_view dropped) {
  bool tie;
  if (above_half(dropped, &tie) && !round_up(digits, end)) return 0;
  return tie ? 0 : static_cast<std::size_t>(end - out);
}

}  // namespace

std::size_t fixed_text_of_short_decimal(const char* text, std::size_t length, int precision, char* out) {
#if defined(__SSE2__)
  if (precision < 0 || length >= 16) return 0;
  const std::size_t decimals_out = static_cast<std::size_t>(precision);
  const unsigned within = (1u << length) - 1;
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i offset = _mm_sub_epi8(chunk, _mm_set1_epi8('0'));
  const unsigned digit = static_cast<unsigned>(
      _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset)));
  const unsigned dot =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('.')))) & within;
  const std::size_t start = text[0] == '-' ? 1 : 0;
  // After the sign, digits and at most one point.
  if (((digit & within) | dot) != (within & ~static_cast<unsigned>(start)) || (dot & (dot - 1)) != 0)
    return 0;
  const std::size_t point = dot != 0 ? static_cast<std::size_t>(__builtin_ctz(dot)) : length;
  const std::size_t whole_digits = point - start;
  const std::size_t decimals = dot != 0 ? length - point - 1 : 0;
  if (whole_digits == 0 || (whole_digits > 1 && text[start] == '0')) return 0;
  if (whole_digits + (decimals > decimals_out ? decimals : decimals_out) > kMaxExactDigits) return 0;
  std::memcpy(out, text, 16);
  std::size_t n = point;
  if (decimals_out > 0) {
    out[point] = '.';
    if (decimals < decimals_out) std::memset(out + point + 1 + decimals, '0', 16);
    n = point + 1 + decimals_out;
  }
  if (decimals <= decimals_out) return n;
  const std::size_t dropped = point + 1 + decimals_out;
  // Most decimals are settled by their first dropped digit, with no nine
  // to carry over: kept as they are below 5, the last digit kept raised
  // above it.
  const char first_dropped = text[dropped];
  if (first_dropped < '5') return n;
  if (first_dropped > '5' && out[n - 1] != '9') {
    ++out[n - 1];
    return n;
  }
  return round_dropped(out, out + start, out + n, std::string_view(text + dropped, length - dropped));
#else
  return fixed_text_of_decimal(std::string_view(text, length), precision, out);
#endif
}

std::size_t fixed_text_of_decimal(std::string_view text, int precision, char* out) {
  if (precision < 0) return 0;
  const std::size_t decimals_out = static_cast<std::size_t>(precision);
  const char* p = text.data();
  const char* end = p + text.size();
  char* o = out;
  if (p < end && *p == '-') *o++ = *p++;
  char* digits = o;
  const char* whole = p;
  while (p < end && is_digit(*p)) ++p;
  const std::size_t whole_digits = static_cast<std::size_t>(p - whole);
  if (whole_digits == 0 || (whole_digits > 1 && *whole == '0')) return 0;
  std::string_view decimals;
  if (p < end && *p == '.') {
    const char* first = ++p;
    while (p < end && is_digit(*p)) ++p;
    decimals = std::string_view(first, static_cast<std::size_t>(p - first));
  }
  if (p != end) return 0;
  const std::size_t longer = decimals.size() > decimals_out ? decimals.size() : decimals_out;
  if (whole_digits + longer > kMaxExactDigits) return 0;
  for (const char* w = whole; w < whole + whole_digits; ++w) *o++ = *w;
  if (decimals_out == 0 && decimals.empty()) return static_cast<std::size_t>(o - out);
  if (decimals_out > 0) *o++ = '.';
  const std::size_t kept = decimals.size() < decimals_out ? decimals.size() : decimals_out;
  for (std::size_t i = 0; i < kept; ++i) *o++ = decimals[i];
  for (std::size_t i = kept; i < decimals_out; ++i) *o++ = '0';
  if (decimals.size() <= decimals_out) return static_cast<std::size_t>(o - out);
  return round_dropped(out, digits, o, decimals.substr(decimals_out));
}

}  // namespace travo
