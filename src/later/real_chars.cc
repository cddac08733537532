// The shortest text of a real, worked out in exact integers.
#include "later/real_chars.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace travo {
namespace {

using u128 = unsigned __int128;

constexpr int kMantissaBits = 52;
constexpr int kExponentBias = 1075;  // a double is m * 2^(biased - 1075)
constexpr int kMaxScale = 27;        // 5^27 * 2^55 stays below 2^128

// Powers of ten and five, built when compiled.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = 10 * p[i - 1];
  return p;
}();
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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 8 digits of `digits`, below 10^8, leading zeros included.
void write_eight_digits(char* out, std::uint32_t digits) {
  const std::uint32_t high = digits / 10000, low = digits % 10000;
  std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

// The digits of a number below 10^24 as the last of 24 characters, the
// 24 after them zeros, so that copies of a fixed length may run past them.
struct DigitText {
  char text[48];
  const char* digits(int count) const { return text + 24 - count; }
};

// Fills `out` with the `count` last digits of `digits`, leading zeros
// included.
void write_digit_text(DigitText& out, std::uint64_t digits, int count) {
  std::memset(out.text + 24, 0, 24);
  write_eight_digits(out.text + 16, static_cast<std::uint32_t>(digits % 100000000));
  digits /= 100000000;
  if (count > 8) {
    write_eight_digits(out.text + 8, static_cast<std::uint32_t>(digits % 100000000));
    digits /= 100000000;
    if (count > 16) write_eight_digits(out.text, static_cast<std::uint32_t>(digits));
  }
}

int digit_count(std::uint64_t n) {
  // Within one of the count from the bits, then settled by one comparison.
  const int guess = ((64 - std::countl_zero(n | 1)) * 1233) >> 12;
  return guess + (n >= kPowersOfTen[guess] ? 1 : 0);
}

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
  out[0] = d[0];
  std::size_t at = 1;
  if (n > 1) {
    out[1] = '.';
    std::memcpy(out + 2, d + 1, 24);
    at = n + 1;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out[at] = 'e';
  out[at + 1] = exponent < 0 ? '-' : '+';
  out[at + 2] = static_cast<char>('0' + magnitude / 10);
  out[at + 3] = static_cast<char>('0' + magnitude % 10);
  return out + at + 4;
}

// The text of a positive value of that mantissa and binary exponent, or
// nullptr when it is not one this file works out.
char* write_positive(char* out, std::uint64_t mantissa, int exponent) {
  // Integers of 2^53 and more are written whole by std::to_chars.
  if (exponent > 0) return nullptr;
  // floor(log10(2^(exponent + 52))), at most the decimal exponent of the
  // value's first digit and at least that less one.
  const int least_exponent = ((exponent + kMantissaBits) * 78913) >> 18;
  const int scale = 16 - least_exponent;
  if (scale < 0 || scale > kMaxScale) return nullptr;
  const int shift = 2 - exponent - scale;  // value * 10^scale = 4m * 5^scale / 2^shift
  if (shift >= 64) return nullptr;
  const std::uint64_t five = kPowersOfFive[scale];
  const bool closed = mantissa % 2 == 0;  // the ends read back as the value too
  const u128 middle = u128(4 * mantissa) * five, half_step = 2 * five;
  const Scaled low = scale_exactly(middle - half_step, shift);
  const Scaled value = scale_exactly(middle, shift);
  const Scaled high = scale_exactly(middle + half_step, shift);
  // The integers that read back as the value run from below + 1 to top.
  std::uint64_t below = low.whole - (low.rest == 0 && closed ? 1 : 0);
  std::uint64_t top = high.whole - (high.rest == 0 && !closed ? 1 : 0);
  if (top <= below) return nullptr;
  // Digits cut while a multiple of the next power of ten stays within.
  std::uint64_t kept = value.whole;
  int removed = 0, last_cut = 0;
  bool lower_cut_zero = true;
  while (top / 10 > below / 10) {
    lower_cut_zero = lower_cut_zero && last_cut == 0;
    last_cut = static_cast<int>(kept % 10);
    kept /= 10;
    top /= 10;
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
  const int count = digit_count(digits);
  return write_decimal(out, digits, count, count - 1 + removed - scale);
}

}  // namespace

std::size_t write_real_chars(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t(1) << kMantissaBits) - 1);
  const int biased = static_cast<int>((bits >> kMantissaBits) & 0x7ff);
  char* start = out;
  if (biased != 0 && biased != 0x7ff && fraction != 0) {
    if ((bits >> 63) != 0) *out++ = '-';
    char* end = write_positive(out, fraction | (std::uint64_t(1) << kMantissaBits), biased - kExponentBias);
    if (end != nullptr) return static_cast<std::size_t>(end - start);
  }
  return static_cast<std::size_t>(std::to_chars(start, start + kRealCharsRoom, value).ptr - start);
}

}  // namespace travo
