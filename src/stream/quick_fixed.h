// The quick path of fixed-point reals for one number of decimals, known
// when compiled: a few double operations and word-wide digit stores, for
// the writers that put reals straight into their text.
#ifndef TRAVO_STREAM_QUICK_FIXED_H_
#define TRAVO_STREAM_QUICK_FIXED_H_

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "stream/powers_of_ten.h"

namespace travo {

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
inline constexpr FourDigitTable kFourDigits;

inline std::uint32_t four_digits(std::uint32_t v) { return kFourDigits.digits[v]; }

// The same for the eight digits of v (< 10^8) in one word.
inline std::uint64_t eight_digits(std::uint32_t v) {
  std::uint32_t high = v / 10000;
  return four_digits(high) | (static_cast<std::uint64_t>(four_digits(v - high * 10000)) << 32);
}

inline void store_digit_word(char* p, std::uint64_t word) { std::memcpy(p, &word, sizeof word); }

// Stores the `width` digits of `digits` (first digit in the lowest byte,
// leading zeros included) at `p` without their leading zeros, all but the
// last digit of zero; returns the end. The zeros are found in the word
// itself: its first byte that is not '0' is the first digit kept.
[[gnu::always_inline]] inline char* store_without_leading_zeros(char* p, std::uint64_t digits, int width) {
  const std::uint64_t last_digit = std::uint64_t{1} << (8 * (width - 1));
  const std::uint64_t differences = (digits ^ 0x3030303030303030ull) | last_digit;
  const int zero_bits = __builtin_ctzll(differences) & ~7;
  store_digit_word(p, digits >> zero_bits);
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
      store_digit_word(p, precision == 4 ? digits : digits >> (8 * (4 - precision)));
    } else {
      std::uint64_t digits = eight_digits(static_cast<std::uint32_t>(decimals));
      store_digit_word(p, precision == 8 ? digits : digits >> (8 * (8 - precision)));
    }
    p += precision;
  }
  return p;
}

inline constexpr double kTwoTo52 = 4503599627370496.0;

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

// Below this scaled magnitude a value takes format_fixed_quick_at<P>'s
// path: its digits are below 2^52 (where every half-integer is a double,
// as scale_quickly needs) and its whole part below 10^8 (as
// write_small_fixed needs). The half keeps a product that rounds up to
// 10^(8+P) out.
template <int P>
constexpr double kQuickScaledLimit =
    kExactPowersOfTen[8 + P] - 0.5 < kTwoTo52 ? kExactPowersOfTen[8 + P] - 0.5 : kTwoTo52;

// Bytes that format_fixed_quick_at may store from `out`: a sign, a word of
// whole digits, the point and a word of decimals, rounded up.
inline constexpr std::ptrdiff_t kQuickFixedRoom = 24;

// The steps of the quick path at `precision` decimals (0 to 8) for values
// whose scaled magnitude is below `limit`: shared by format_fixed_quick_at,
// where the precision is known when compiling and every step folds, and
// the path for a precision known only when run.
[[gnu::always_inline]] inline std::size_t format_fixed_quick_steps(char* out, double value, int precision,
                                                                   double limit, double* digits) {
  if (!scale_quickly(std::fabs(value), kExactPowersOfTen[precision], limit, digits)) return 0;
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  // Below 2^52 the signed conversion is exact and takes one instruction.
  const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(*digits));
  const std::uint64_t whole = n / kIntegerPowersOfTen[precision];
  const std::uint64_t decimals = n - whole * kIntegerPowersOfTen[precision];
  return static_cast<std::size_t>(write_small_fixed(p, whole, decimals, precision) - out);
}

// Writes `value` with P decimals (0 to 8) at `out` as format_fixed_quickly
// does, for a value whose whole part is below 10^8 (10^8 to 2^52 / 10^P
// with more than seven decimals), zero, and values too small to show a
// digit, and returns the characters written; `out` must have room for
// kQuickFixedRoom.
// Returns 0 for any other value and for the rare scaled value that lies
// just halfway, which take the exact path. Sets *digits to the value's
// magnitude times 10^P, rounded: the digits written, as a double.
template <int P>
[[gnu::always_inline]] inline std::size_t format_fixed_quick_at(char* out, double value, double* digits) {
  static_assert(P >= 0 && P <= 8, "the quick path writes at most eight decimals");
  return format_fixed_quick_steps(out, value, P, kQuickScaledLimit<P>, digits);
}

}  // namespace travo

#endif  // TRAVO_STREAM_QUICK_FIXED_H_
