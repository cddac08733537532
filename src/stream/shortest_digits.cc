// The shortest digits of a real, worked out in exact integers: the value
// and the ends of the interval of the reals that read back as it, scaled
// by a power of ten, as integers and remainders; digits cut while a
// multiple of the next power of ten stays within the interval; and the
// last kept digit rounded to nearest.
#include "stream/shortest_digits.h"

#include <array>
#include <bit>
#include <cstring>

#include "stream/powers_of_ten.h"

namespace travo {
namespace {

using u128 = unsigned __int128;

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // a double is m * 2^(biased - 1075)
constexpr int kMaxScale = 27;        // 5^27 * 2^55 stays below 2^128

// Powers of five, built when compiled.
constexpr auto kPowersOfFive = [] {
  std::array<std::uint64_t, kMaxScale + 1> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = 5 * p[i - 1];
  return p;
}();

// A non-negative number as an integer part and the fraction `rest` / 2^shift.
// The shift is below 64.
struct Scaled {
  std::uint64_t whole = 0;
  std::uint64_t rest = 0;
};

Scaled scale_exactly(u128 numerator, int shift) {
  if (shift <= 0) return {static_cast<std::uint64_t>(numerator << -shift), 0};
  const auto low_bits = static_cast<std::uint64_t>(numerator);
  return {static_cast<std::uint64_t>(numerator >> shift), low_bits & ((std::uint64_t(1) << shift) - 1)};
}

// Whether the part of the value cut off below its last kept digit is below,
// at or above half a unit of that digit: -1, 0 or 1.
int cut_side(int last_cut, bool lower_cut_zero, const Scaled& value, int shift, bool any_cut) {
  if (any_cut) {
    if (last_cut != 5) return last_cut < 5 ? -1 : 1;
    return lower_cut_zero && value.rest == 0 ? 0 : 1;
  }
  if (shift == 0) return -1;
  const std::uint64_t half = std::uint64_t(1) << (shift - 1);
  return value.rest < half ? -1 : value.rest == half ? 0 : 1;
}

int digit_count(std::uint64_t n) {
  // Within one of the count from the bits, then settled by one comparison.
  const int guess = ((64 - std::countl_zero(n | 1)) * 1233) >> 12;
  return guess + (n >= kIntegerPowersOfTen[guess] ? 1 : 0);
}

// The shortest digits of the positive value of that mantissa and binary
// exponent; false when it is not one this file works out.
bool find_positive(std::uint64_t mantissa, int exponent, ShortestDigits& out) {
  // Integers of 2^53 and more are written whole by std::to_chars.
  if (exponent > 0) return false;
  // floor(log10(2^(exponent + 52))), at most the decimal exponent of the
  // value's first digit and at least that less one.
  const int least_exponent = ((exponent + kMantissaBits) * 78913) >> 18;
  const int scale = 16 - least_exponent;
  if (scale < 0 || scale > kMaxScale) return false;
  const int shift = 2 - exponent - scale;  // value * 10^scale = 4m * 5^scale / 2^shift
  if (shift >= 64) return false;
  const std::uint64_t five = kPowersOfFive[scale];
  const bool closed = mantissa % 2 == 0;  // the ends read back as the value too
  const u128 middle = u128(4 * mantissa) * five, half_step = 2 * five;
  const Scaled low = scale_exactly(middle - half_step, shift);
  const Scaled value = scale_exactly(middle, shift);
  const Scaled high = scale_exactly(middle + half_step, shift);
  // The integers that read back as the value run from below + 1 to top.
  std::uint64_t below = low.whole - (low.rest == 0 && closed ? 1 : 0);
  std::uint64_t top = high.whole - (high.rest == 0 && !closed ? 1 : 0);
  if (top <= below) return false;
  // Digits cut while a multiple of the next power of ten stays within: the
  // largest multiple up to the top lies above the bottom.
  std::uint64_t kept = value.whole;
  int removed = 0, last_cut = 0;
  bool lower_cut_zero = true;
  // Four at a time while four may go, as most of a short decimal's do.
  for (std::uint64_t top_cut = top / 10000; top_cut * 10000 > below; top_cut = top / 10000) {
    const std::uint64_t cut = kept % 10000;
    lower_cut_zero = lower_cut_zero && last_cut == 0 && cut % 1000 == 0;
    last_cut = static_cast<int>(cut / 1000);
    kept /= 10000;
    top = top_cut;
    below /= 10000;
    removed += 4;
  }
  for (std::uint64_t top_cut = top / 10; top_cut * 10 > below; top_cut = top / 10) {
    lower_cut_zero = lower_cut_zero && last_cut == 0;
    last_cut = static_cast<int>(kept % 10);
    kept /= 10;
    top = top_cut;
    below /= 10;
    ++removed;
  }
  int side = cut_side(last_cut, lower_cut_zero, value, shift > 0 ? shift : 0, removed > 0);
  if (side == 0) side = kept % 2 == 0 ? -1 : 1;
  if (side > 0 ? kept + 1 > top : kept <= below) side = -side;
  std::uint64_t digits = side > 0 ? kept + 1 : kept;
  while (digits % 10 == 0) {
    digits /= 10;
    ++removed;
  }
  out.digits = digits;
  out.count = digit_count(digits);
  out.exponent = out.count - 1 + removed - scale;
  return true;
}

}  // namespace

bool find_shortest_digits(double value, ShortestDigits& out) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t(1) << kMantissaBits) - 1);
  const int biased = static_cast<int>((bits >> kMantissaBits) & 0x7ff);
  if (biased == 0 || biased == 0x7ff || fraction == 0) return false;
  return find_positive(fraction | (std::uint64_t(1) << kMantissaBits), biased - kExponentBias, out);
}

}  // namespace travo
