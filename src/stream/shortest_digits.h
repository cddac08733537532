// The fewest significant digits that read back as a double, worked out in
// exact integers for the reals of drawings, and written as characters.
#ifndef TRAVO_STREAM_SHORTEST_DIGITS_H_
#define TRAVO_STREAM_SHORTEST_DIGITS_H_

#include <cstdint>
#include <cstring>

namespace travo {

// A positive decimal: `count` significant digits (`digits`, no trailing
// zero), the first standing for 10^exponent.
struct ShortestDigits {
  std::uint64_t digits = 0;
  int count = 0;
  int exponent = 0;
};

// For a finite `value` of magnitude from about 1e-10 up to 2^53 whose
// mantissa is not a power of two's, fills `out` with the fewest digits that
// read back as the magnitude (of those, the nearest; of two as near, the
// even one), as std::to_chars finds them, and returns true; the exponent is
// then -11 to 15. False for any other value, `out` untouched.
bool find_shortest_digits(double value, ShortestDigits& out);

// The digits of a number below 10^24 as the last `count` of 24 characters,
// the 24 after them NULs, so that copies of a fixed length (24 characters)
// may run past them.
struct DigitText {
  char text[48];
  const char* digits(int count) const { return text + 24 - count; }
};

// The digit pairs "00" to "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the 8 digits of `digits`, below 10^8, leading zeros included.
inline void write_eight_digits(char* out, std::uint32_t digits) {
  const std::uint32_t high = digits / 10000, low = digits % 10000;
  std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

// Fills `out` with the `count` last digits of `digits`, leading zeros
// included.
inline void write_digit_text(DigitText& out, std::uint64_t digits, int count) {
  std::memset(out.text + 24, 0, 24);
  write_eight_digits(out.text + 16, static_cast<std::uint32_t>(digits % 100000000));
  digits /= 100000000;
  if (count > 8) {
    write_eight_digits(out.text + 8, static_cast<std::uint32_t>(digits % 100000000));
    digits /= 100000000;
    if (count > 16) write_eight_digits(out.text, static_cast<std::uint32_t>(digits));
  }
}

// Writes the `count` digits at `digits`, the first standing for
// 10^exponent (-99 to 99), in exponent form as std::to_chars writes it
// ("1e-05", "1.5e+20"), and returns the end. `digits` must allow a copy of
// 24 characters (a DigitText's do), which may write up to 29 characters at
// `out`.
inline char* write_exponent_form(char* out, const char* digits, int count, int exponent) {
  out[0] = digits[0];
  int at = 1;
  if (count > 1) {
    out[1] = '.';
    std::memcpy(out + 2, digits + 1, 24);
    at = count + 1;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  out[at] = 'e';
  out[at + 1] = exponent < 0 ? '-' : '+';
  out[at + 2] = static_cast<char>('0' + magnitude / 10);
  out[at + 3] = static_cast<char>('0' + magnitude % 10);
  return out + at + 4;
}

}  // namespace travo

#endif  // TRAVO_STREAM_SHORTEST_DIGITS_H_
