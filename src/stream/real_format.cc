// Exact fixed-point formatting of reals by integer arithmetic.
#include "stream/real_format.h"

#include <cstdint>
#include <cstring>

#include "stream/format.h"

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

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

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

  // Digits from the last, two at a time, right-aligned in a work area with
  // room for the fixed-size copies below.
  char digits[64];
  char* const last = digits + 40;
  char* first = last;
  while (n >= 100) {
    const char* pair = kDigitPairs + 2 * (n % 100);
    n /= 100;
    *--first = pair[1];
    *--first = pair[0];
  }
  if (n >= 10) {
    const char* pair = kDigitPairs + 2 * n;
    *--first = pair[1];
    *--first = pair[0];
  } else {
    *--first = static_cast<char>('0' + n);
  }
  int count = static_cast<int>(last - first);
  while (count <= precision) {  // at least one digit before the point
    *--first = '0';
    ++count;
  }

  char* p = out;
  if (negative) *p++ = '-';
  const std::size_t whole = static_cast<std::size_t>(count - precision);  // at most 20
  std::memcpy(p, first, 24);  // fixed sizes: copied inline; only `whole` count
  p += whole;
  if (precision > 0) {
    *p++ = '.';
    std::memcpy(p, first + whole, 16);
    p += precision;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace travo
