// Exact fixed-point formatting of reals by integer arithmetic.
#include "stream/real_format.h"

#include <cstdint>
#include <cstring>

namespace travo {
namespace {

constexpr std::uint64_t kPowersOfTen[17] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull};

using u128 = unsigned __int128;

// The value times 10^precision, rounded to the nearest integer (ties to
// even); false when it does not fit in 64 bits.
bool scaled_integer(std::uint64_t mantissa, int exponent, int precision, std::uint64_t* result) {
  u128 product = static_cast<u128>(mantissa) * kPowersOfTen[precision];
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

}  // namespace

std::size_t format_fixed_quickly(char* out, double value, int precision) {
  if (precision < 0 || precision > 16) return 0;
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

  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count <= precision) digits[count++] = '0';  // at least one digit before the point

  char* p = out;
  if (negative) *p++ = '-';
  for (int i = count - 1; i >= precision; --i) *p++ = digits[i];
  if (precision > 0) {
    *p++ = '.';
    for (int i = precision - 1; i >= 0; --i) *p++ = digits[i];
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace travo
