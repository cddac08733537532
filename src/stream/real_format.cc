// Exact fixed-point formatting of reals by integer arithmetic, and the
// numbers their texts stand for, in double arithmetic where that is exact.
#include "stream/real_format.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "stream/format.h"
#include "stream/powers_of_ten.h"
#include "stream/quick_fixed.h"
#include "stream/shortest_digits.h"
#include "stream/value_parse.h"

namespace travo {
namespace {

using u128 = unsigned __int128;

// The value times 10^precision, rounded to the nearest integer (ties to
// even); false when it does not fit in 64 bits.
bool scaled_integer(std::uint64_t mantissa, int exponent, int precision, std::uint64_t* result) {
  u128 product = static_cast<u128>(mantissa) * kIntegerPowersOfTen[precision];
  u128 q;
  if (exponent >= 0) {
    if (exponent > 60) return false;
    q = product << exponent;
    if ((q >> exponent) != product) return false;
  } else {
    int shift = -exponent;
    if (shift >= 128) {
      q = 0;  // far below half a unit of the last decimal
    } else {
      q = product >> shift;
      u128 remainder = product - (q << shift);
      u128 half = static_cast<u128>(1) << (shift - 1);
      if (remainder > half || (remainder == half && (q & 1) != 0)) ++q;
    }
  }
  if ((q >> 64) != 0) return false;
  *result = static_cast<std::uint64_t>(q);
  return true;
}

// Splits n into n / 10^precision and its remainder; each precision has its
// own constant divisor, which the compiler turns into a multiplication.
void split_at_point(std::uint64_t n, int precision, std::uint64_t* whole, std::uint64_t* decimals) {
  switch (precision) {
    // clang-format off
#define TRAVO_SPLIT(P)                       \
  case P:                                    \
    *whole = n / kIntegerPowersOfTen[P];            \
    *decimals = n - *whole * kIntegerPowersOfTen[P]; \
    return;
    TRAVO_SPLIT(0) TRAVO_SPLIT(1) TRAVO_SPLIT(2) TRAVO_SPLIT(3) TRAVO_SPLIT(4) TRAVO_SPLIT(5)
    TRAVO_SPLIT(6) TRAVO_SPLIT(7) TRAVO_SPLIT(8) TRAVO_SPLIT(9) TRAVO_SPLIT(10) TRAVO_SPLIT(11)
    TRAVO_SPLIT(12) TRAVO_SPLIT(13) TRAVO_SPLIT(14) TRAVO_SPLIT(15) TRAVO_SPLIT(16)
#undef TRAVO_SPLIT
    // clang-format on
  }
  *whole = n;
  *decimals = 0;
}

// Writes exactly `count` digits of `v` (v < 10^count) at `p`, two at a time
// from the last.
void write_decimals(char* p, std::uint64_t v, int count) {
  char* q = p + count;
  while (count >= 2) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * (v % 100), 2);
    v /= 100;
    count -= 2;
  }
  if (count == 1) q[-1] = static_cast<char>('0' + v);
}

int digit_count(std::uint64_t v) {
  int count = 1;
  while (count < 20 && v >= kIntegerPowersOfTen[count]) ++count;
  return count;
}

// Writes the decimal digits of `v` at `p`; returns the end.
char* write_whole_part(char* p, std::uint64_t v) {
  if (v < 10) {
    *p = static_cast<char>('0' + v);
    return p + 1;
  }
  if (v < 100) {
    std::memcpy(p, kDigitPairs + 2 * v, 2);
    return p + 2;
  }
  int count = digit_count(v);
  write_decimals(p, v, count);
  return p + count;
}

}  // namespace

std::size_t format_fixed_exactly(char* out, double value, int precision) {
  if (precision < 0 || precision > kMaxRealPrecision) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ull << 52) - 1);
  if (biased == 0x7FF) return 0;  // infinity or NaN
  std::uint64_t mantissa = biased == 0 ? fraction : fraction | (1ull << 52);
  int exponent = biased == 0 ? -1074 : biased - 1075;
  std::uint64_t n;
  if (!scaled_integer(mantissa, exponent, precision, &n)) return 0;

  std::uint64_t whole, decimals;
  split_at_point(n, precision, &whole, &decimals);
  char* p = out;
  if (negative) *p++ = '-';
  if (whole < kIntegerPowersOfTen[8] && precision <= 8) {
    return static_cast<std::size_t>(write_small_fixed(p, whole, decimals, precision) - out);
  }
  p = write_whole_part(p, whole);
  if (precision > 0) {
    *p++ = '.';
    write_decimals(p, decimals, precision);
    p += precision;
  }
  return static_cast<std::size_t>(p - out);
}

namespace {

// The quick path for a precision (0 to 8) known only when run: the steps
// of format_fixed_quick_at with the powers of ten and the limit looked up.
// It writes and returns what format_fixed_quick_at<precision> does.
std::size_t format_fixed_quick_at_any(char* out, double value, int precision, double* digits) {
  static constexpr double kLimits[9] = {kQuickScaledLimit<0>, kQuickScaledLimit<1>, kQuickScaledLimit<2>,
                                        kQuickScaledLimit<3>, kQuickScaledLimit<4>, kQuickScaledLimit<5>,
                                        kQuickScaledLimit<6>, kQuickScaledLimit<7>, kQuickScaledLimit<8>};
  return format_fixed_quick_steps(out, value, precision, kLimits[precision], digits);
}

// The quick path of `precision` (0 to 8), four decimals, the usual
// precision, with its constants inline; or the exact way where it declines
// the value. With kWithNumber it also sets *number to
// real_as_written(value, precision): on the quick path the digits over the
// power of ten, which are both exact doubles.
template <bool kWithNumber>
std::size_t format_fixed_at(char* out, double value, int precision, double* number) {
  double digits;
  const std::size_t n = precision == 4 ? format_fixed_quick_at<4>(out, value, &digits)
                                       : format_fixed_quick_at_any(out, value, precision, &digits);
  if (n == 0) {
    if constexpr (kWithNumber) *number = real_as_written(value, precision);
    return format_fixed_exactly(out, value, precision);
  }
  if constexpr (kWithNumber) {
    const double digits_over_scale = digits / kExactPowersOfTen[precision];
    *number = std::signbit(value) ? -digits_over_scale : digits_over_scale;
  }
  return n;
}

// Ends the `n` characters at line.text with a newline; false for none.
bool end_real_line(Line& line, std::size_t n) {
  if (n == 0) return false;
  line.text[n] = '\n';
  line.text[n + 1] = '\0';
  line.length = static_cast<int>(n + 1);
  return true;
}

// format_real_line for the values that format_fixed_quickly declines.
[[gnu::noinline]] void format_real_line_generally(Line& line, double value, int precision) {
  if (end_real_line(line, format_fixed_exactly(line.text, value, precision))) return;
  char* first = line.text;
  char* last = line.text + kMaxLineChars - 1;  // room for the newline
  auto result = std::to_chars(first, last, value, std::chars_format::fixed, precision);
  if (result.ec != std::errc()) {
    // Too long for a line in fixed notation: keep every significant digit.
    result = std::to_chars(first, last, value, std::chars_format::general, 17);
  }
  char* end = result.ptr;
  *end++ = '\n';
  *end = '\0';
  line.length = static_cast<int>(end - first);
}

}  // namespace

std::size_t format_fixed_quickly(char* out, double value, int precision) {
  if (precision < 0 || precision > 8) return format_fixed_exactly(out, value, precision);
  return format_fixed_at<false>(out, value, precision, nullptr);
}

namespace {

// format_real_line_and_number (with kWithNumber) or format_real_line.
template <bool kWithNumber>
double format_real_line_with(Line& line, double value, int precision) {
  double number = 0.0;
  if (precision >= 0 && precision <= 8 &&
      end_real_line(line, format_fixed_at<kWithNumber>(line.text, value, precision, &number))) {
    return number;
  }
  // Precisions above 8, which have no quick path, and values too long.
  format_real_line_generally(line, value, precision);
  return kWithNumber ? real_as_written(value, precision) : 0.0;
}

}  // namespace

double format_real_line_and_number(Line& line, double value, int precision) {
  return format_real_line_with<true>(line, value, precision);
}

void format_real_line(Line& line, double value, int precision) {
  format_real_line_with<false>(line, value, precision);
}

double real_as_written(double value, int precision) {
  double rounded;
  if (precision >= 0 && precision <= 8 &&
      scale_quickly(std::fabs(value), kExactPowersOfTen[precision], kTwoTo52, &rounded)) {
    // The digits and the power of ten are exact doubles: their quotient is
    // the correctly rounded number of the text.
    const double number = rounded / kExactPowersOfTen[precision];
    return std::signbit(value) ? -number : number;
  }
  return real_as_written_exactly(value, precision);
}

double real_as_written_exactly(double value, int precision) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits << 1) == 0) return value;  // "0.0000" or "-0.0000" reads as the zero of its sign
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int shift = 1075 - biased;
  // The usual case, as in format_fixed_at: the scaled integer from a shift
  // within one word, rounded to even without branches.
  if (precision >= 0 && precision <= kMaxRealPrecision && shift > 0 && shift < 64) {
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const u128 product = static_cast<u128>(mantissa) * kIntegerPowersOfTen[precision];
    const std::uint64_t low = static_cast<std::uint64_t>(product);
    const std::uint64_t high = static_cast<std::uint64_t>(product >> 64);
    std::uint64_t n = (high << (64 - shift)) | (low >> shift);
    const std::uint64_t remainder = low & ((1ull << shift) - 1);
    const std::uint64_t half = 1ull << (shift - 1);
    n += static_cast<std::uint64_t>(remainder > half) |
         (static_cast<std::uint64_t>(remainder == half) & (n & 1));
    if ((high >> shift) == 0 && n < (1ull << 53)) {
      double number = static_cast<double>(n) / kExactPowersOfTen[precision];
      return (bits >> 63) != 0 ? -number : number;
    }
  }
  Line text;
  format_real_line(text, value, precision);
  double number = value;
  parse_real(text, &number);
  return number;
}

}  // namespace travo
