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

// The four digits of every v below 10^4, with leading zeros, as the bytes
// of one word, first digit in the lowest byte: one load from a table of
// 40 KB where working them out in a register takes a dozen dependent steps.
struct FourDigitTable {
  std::uint32_t digits[10000];
  constexpr FourDigitTable() : digits() {
    for (std::uint32_t v = 0; v < 10000; ++v) {
      digits[v] = (0x30u + v / 1000) | ((0x30u + v / 100 % 10) << 8) | ((0x30u + v / 10 % 10) << 16) |
                  ((0x30u + v % 10) << 24);
    }
  }
};
constexpr FourDigitTable kFourDigits;

std::uint32_t four_digits(std::uint32_t v) { return kFourDigits.digits[v]; }

// The same for the eight digits of v (< 10^8) in one word.
std::uint64_t eight_digits(std::uint32_t v) {
  std::uint32_t high = v / 10000;
  return four_digits(high) | (static_cast<std::uint64_t>(four_digits(v - high * 10000)) << 32);
}

void store_word(char* p, std::uint64_t word) { std::memcpy(p, &word, sizeof word); }

// Stores the `width` digits of `digits` (first digit in the lowest byte,
// leading zeros included) at `p` without their leading zeros, all but the
// last digit of zero; returns the end. The zeros are found in the word
// itself: its first byte that is not '0' is the first digit kept.
[[gnu::always_inline]] inline char* store_without_leading_zeros(char* p, std::uint64_t digits, int width) {
  const std::uint64_t last_digit = std::uint64_t{1} << (8 * (width - 1));
  const std::uint64_t differences = (digits ^ 0x3030303030303030ull) | last_digit;
  const int zero_bits = __builtin_ctzll(differences) & ~7;
  store_word(p, digits >> zero_bits);
  return p + width - zero_bits / 8;
}

// The usual case, a whole part below 10^8 and at most eight decimals,
// written a word at a time; returns the end.
[[gnu::always_inline]] inline char* write_small_fixed(char* p, std::uint64_t whole, std::uint64_t decimals,
                                                      int precision) {
  if (whole < 10000) {
    p = store_without_leading_zeros(p, four_digits(static_cast<std::uint32_t>(whole)), 4);
  } else {
    p = store_without_leading_zeros(p, eight_digits(static_cast<std::uint32_t>(whole)), 8);
  }
  if (precision > 0) {
    *p++ = '.';
    if (precision <= 4) {
      std::uint32_t digits = four_digits(static_cast<std::uint32_t>(decimals));
      store_word(p, precision == 4 ? digits : digits >> (8 * (4 - precision)));
    } else {
      std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(decimals));
      store_word(p, precision == 8 ? digits : digits >> (8 * (8 - precision)));
    }
    p += precision;
  }
  return p;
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

constexpr double kTwoTo52 = 4503599627370496.0;

// Sets *rounded to `magnitude` (not negative) times `scale` (10^0 to 10^8)
// rounded to the nearest integer, ties to even, as the exact product
// rounds, when the product is below `limit` (at most 2^52). The product
// rounded to a double is within half its last place of the exact product;
// below 2^52 every half-integer is a double, so the two round alike unless
// the double lies just halfway, where only the exact product can tell:
// that case, a product of `limit` or more, infinities and NaN return false.
[[gnu::always_inline]] inline bool scale_quickly(double magnitude, double scale, double limit,
                                                 double* rounded) {
  // Where doubles are worked out in a wider format the sums below round
  // otherwise: every value goes the exact way.
  if constexpr (FLT_EVAL_METHOD != 0) return false;
  const double product = magnitude * scale;
  if (!(product < limit)) return false;
  // Adding 2^52 leaves no bits below the point: the sum is the nearest
  // integer plus 2^52, ties to even.
  const double nearest = (product + kTwoTo52) - kTwoTo52;
  if (std::fabs(product - nearest) == 0.5) return false;  // the difference is exact
  *rounded = nearest;
  return true;
}

// format_fixed_at's way out for the values its quick path does not take.
template <int P, bool kWithNumber>
[[gnu::noinline]] std::size_t format_fixed_exactly_at(char* out, double value, double* number) {
  if constexpr (kWithNumber) *number = real_as_written(value, P);
  return format_fixed_exactly(out, value, P);
}

// Below this scaled magnitude a value takes format_fixed_at<P>'s quick
// path: its digits are below 2^52 (where every half-integer is a double,
// as scale_quickly needs) and its whole part below 10^8 (as
// write_small_fixed needs). The half keeps a product that rounds up to
// 10^(8+P) out.
template <int P>
constexpr double kQuickScaledLimit =
    kExactPowersOfTen[8 + P] - 0.5 < kTwoTo52 ? kExactPowersOfTen[8 + P] - 0.5 : kTwoTo52;

// The quick path for one precision, known when compiled so that the split
// at the decimal point and the digit stores take constants: a value whose
// whole part is below 10^8 (10^8 to 2^52 / 10^P with more than seven
// decimals), zero, and values too small to show a digit. The scaled
// integer comes from scale_quickly, in a few double operations; any other
// value, and the rare product that lies just halfway, goes the exact way.
// With kWithNumber it also sets *number to real_as_written(value, P), the
// digits over 10^P, which are both exact doubles.
template <int P, bool kWithNumber = false>
[[gnu::always_inline]] inline std::size_t format_fixed_at(char* out, double value, double* number = nullptr) {
  double nearest;
  if (!scale_quickly(std::fabs(value), kExactPowersOfTen[P], kQuickScaledLimit<P>, &nearest)) {
    return format_fixed_exactly_at<P, kWithNumber>(out, value, number);
  }
  const bool negative = std::signbit(value);
  if constexpr (kWithNumber) {
    const double digits_over_scale = nearest / kExactPowersOfTen[P];
    *number = negative ? -digits_over_scale : digits_over_scale;
  }
  char* p = out;
  if (negative) *p++ = '-';
  // Below 2^52 the signed conversion is exact and takes one instruction.
  const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(nearest));
  const std::uint64_t whole = n / kIntegerPowersOfTen[P];
  const std::uint64_t decimals = n - whole * kIntegerPowersOfTen[P];
  return static_cast<std::size_t>(write_small_fixed(p, whole, decimals, P) - out);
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
  switch (precision) {
    // clang-format off
    case 0: return format_fixed_at<0>(out, value);
    case 1: return format_fixed_at<1>(out, value);
    case 2: return format_fixed_at<2>(out, value);
    case 3: return format_fixed_at<3>(out, value);
    case 4: return format_fixed_at<4>(out, value);
    case 5: return format_fixed_at<5>(out, value);
    case 6: return format_fixed_at<6>(out, value);
    case 7: return format_fixed_at<7>(out, value);
    case 8: return format_fixed_at<8>(out, value);
    default: return format_fixed_exactly(out, value, precision);
      // clang-format on
  }
}

namespace {

// format_real_line_and_number (with kWithNumber) or format_real_line for
// one precision, the quick path and the line end in one piece.
template <int P, bool kWithNumber>
double format_real_line_at(Line& line, double value) {
  double number = 0.0;
  if (!end_real_line(line, format_fixed_at<P, kWithNumber>(line.text, value, &number))) {
    format_real_line_generally(line, value, P);
  }
  return number;
}

// Precisions above 8, which have no quick path.
template <bool kWithNumber>
double format_real_line_exactly(Line& line, double value, int precision) {
  format_real_line_generally(line, value, precision);
  return kWithNumber ? real_as_written(value, precision) : 0.0;
}

template <bool kWithNumber>
double format_real_line_with(Line& line, double value, int precision) {
  switch (precision) {
    // clang-format off
    case 0: return format_real_line_at<0, kWithNumber>(line, value);
    case 1: return format_real_line_at<1, kWithNumber>(line, value);
    case 2: return format_real_line_at<2, kWithNumber>(line, value);
    case 3: return format_real_line_at<3, kWithNumber>(line, value);
    case 4: return format_real_line_at<4, kWithNumber>(line, value);
    case 5: return format_real_line_at<5, kWithNumber>(line, value);
    case 6: return format_real_line_at<6, kWithNumber>(line, value);
    case 7: return format_real_line_at<7, kWithNumber>(line, value);
    case 8: return format_real_line_at<8, kWithNumber>(line, value);
    default: return format_real_line_exactly<kWithNumber>(line, value, precision);
      // clang-format on
  }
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
