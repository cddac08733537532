// Reals written as std::to_chars writes them, cheaper for the reals that
// flattened curves are made of.
#ifndef TRAVO_LATER_REAL_CHARS_H_
#define TRAVO_LATER_REAL_CHARS_H_

#include <cstddef>

namespace travo {

// Room that write_real_chars needs at `out`: it may write past the text.
constexpr std::size_t kRealCharsRoom = 48;

// Writes at `out` exactly the text that std::to_chars(out, end, value)
// writes: the shortest digits that read back as `value` (the nearest such
// when several are as short, the even one of two as near), in fixed
// notation ("0.001", "8573.25", "100") unless the exponent form ("1e-05",
// "1.5e+20") is shorter; "-" before a negative value. Returns the number of
// characters, no NUL; it may write up to kRealCharsRoom characters. Reals
// from about 1e-10 up to 2^53 whose mantissa is not a power of two's are
// worked out in integers of 64 and 128 bits; every other value is left to
// std::to_chars.
std::size_t write_real_chars(char* out, double value);

}  // namespace travo

#endif  // TRAVO_LATER_REAL_CHARS_H_
