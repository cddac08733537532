// Reals written as std::to_chars writes them, cheaper for the reals that
// flattened curves are made of.
#ifndef TRAVO_LATER_REAL_CHARS_H_
#define TRAVO_LATER_REAL_CHARS_H_

#include <cstddef>

namespace travo {

// Room that write_real_chars needs at `out`.
constexpr std::size_t kRealCharsRoom = 32;

// Writes at `out` exactly the text that std::to_chars(out, end, value)
// writes: the shortest digits that read back as `value` (the nearest such
// when several are as short, the even one of two as near), in fixed
// notation ("0.001", "8573.25", "100") unless the exponent form ("1e-05",
// "1.5e+20") is shorter; "-" before a negative value. Returns the number of
// characters, no NUL. Reals of magnitude 1e-11 to 1e17 of a binary
// exponent that is not a power of two's are worked out in 128-bit integers;
// every other value is left to std::to_chars.
std::size_t write_real_chars(char* out, double value);

}  // namespace travo

#endif  // TRAVO_LATER_REAL_CHARS_H_
