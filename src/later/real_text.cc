// Plain decimals read quickly, and reals passed on as written.
#include "later/real_text.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "stream/powers_of_ten.h"

namespace travo {
namespace {

constexpr int kMaxDecimals = 22;
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;
constexpr int kDistinctDigits = 15;
// Digits are gathered while they stay below this, 10^18.
constexpr std::uint64_t kMostDigits = kIntegerPowersOfTen[18];
constexpr std::ptrdiff_t kMostDigitCount = 18;
// Divisors 10^1 to 10^19 fit 64 bits.
constexpr int kMaxExactDivisorDecimals = 19;

// digits / divisor rounded to the nearest double, ties to even, for
// digits of 2^53 and more and a divisor of 10 to 10^19: the quotient of the
// digits shifted up to 127 bits has 64 bits at least, of which the top 53
// are kept and the rest, with the remainder, round them.
double divided_exactly(std::uint64_t digits, std::uint64_t divisor) {
  using u128 = unsigned __int128;
  const int shift = 127 - (64 - std::countl_zero(digits));
  const u128 scaled = u128(digits) << shift;
  const u128 quotient = scaled / divisor;
  const bool remainder = scaled % divisor != 0;
  const int high = 64 - std::countl_zero(static_cast<std::uint64_t>(quotient >> 64));
  const int length = high > 0 ? 64 + high : 64 - std::countl_zero(static_cast<std::uint64_t>(quotient));
  int cut = length - 53;
  std::uint64_t mantissa = static_cast<std::uint64_t>(quotient >> cut);
  const u128 below = quotient & ((u128(1) << cut) - 1), half = u128(1) << (cut - 1);
  if (below > half || (below == half && (remainder || (mantissa & 1) != 0))) {
    ++mantissa;
    if (mantissa == (std::uint64_t(1) << 53)) {
      mantissa >>= 1;
      ++cut;
    }
  }
  return std::ldexp(static_cast<double>(mantissa), cut - shift);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Characters of the exponent form of a real of `digits` significant digits
// and decimal exponent `exponent`, as std::to_chars writes it: "d.ddde+XX".
std::size_t exponent_form_length(bool negative, int digits, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  return (negative ? 1 : 0) + digits + (digits > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
}

}  // namespace

bool read_plain_decimal(std::string_view text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const start = p;
  const char* point = nullptr;
  std::uint64_t digits = 0;
  // Up to 18 characters hold at most 18 digits, below 10^18 whatever they
  // are; longer texts check each digit before it is gathered.
  const bool few = end - start <= kMostDigitCount;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit < 10) {
      if (!few && digits >= kMostDigits / 10) return false;
      digits = digits * 10 + digit;
    } else if (*p == '.' && point == nullptr) {
      point = p;
    } else {
      return false;
    }
  }
  const std::ptrdiff_t count = (end - start) - (point != nullptr ? 1 : 0);
  const int decimals = point != nullptr ? static_cast<int>(end - point - 1) : 0;
  if (count == 0 || decimals > kMaxDecimals) return false;
  double magnitude;
  if (digits < kExactIntegers) {
    magnitude = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  } else if (decimals == 0) {
    magnitude = static_cast<double>(digits);  // rounded to nearest, ties to even
  } else if (decimals <= kMaxExactDivisorDecimals) {
    magnitude = divided_exactly(digits, kIntegerPowersOfTen[decimals]);
  } else {
    return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool is_shortest_real_text(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  if (p == end || !is_digit(*p)) return false;
  // The whole part: "0", or digits without a leading zero.
  const char* const whole = p;
  const bool zero_whole = *p == '0';
  if (zero_whole) {
    ++p;
  } else {
    while (p != end && is_digit(*p)) ++p;
  }
  const char* const point = p;  // the end of the whole part
  if (p != end) {
    if (*p != '.' || p + 1 == end || end[-1] == '0') return false;
    for (++p; p != end; ++p) {
      if (!is_digit(*p)) return false;
    }
  }
  // Significant digits: from the first one that is not 0 to the last one
  // that is not 0; the decimal exponent of the first.
  std::ptrdiff_t exponent, digits;
  if (!zero_whole) {
    exponent = point - whole - 1;
    if (point != end) {
      digits = end - whole - 1;  // the decimals end in a digit that is not 0
    } else {
      const char* last = end - 1;
      while (*last == '0') --last;
      digits = last + 1 - whole;
    }
  } else {
    if (point == end) return !negative;  // "0"
    const char* first = point + 1;
    while (*first == '0') ++first;
    exponent = point - first;
    digits = end - first;
  }
  // Below 10^15 the fixed form's whole digits are the shortest ones; from
  // 2^53 on, the writer spells out the double's exact whole value.
  if (digits > kDistinctDigits || exponent >= kDistinctDigits) return false;
  return text.size() <= exponent_form_length(negative, static_cast<int>(digits), static_cast<int>(exponent));
}

}  // namespace travo
