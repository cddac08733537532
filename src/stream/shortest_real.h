// Reals as the shortest text that reads back as the same double.
#ifndef TRAVO_STREAM_SHORTEST_REAL_H_
#define TRAVO_STREAM_SHORTEST_REAL_H_

#include <cstddef>

namespace travo {

// Most characters that format_shortest_real writes.
constexpr std::size_t kMaxShortestRealChars = 24;

// Writes `value` at `out` with the fewest significant digits that read back
// as the same double, laid out as ASCII DXF writers lay out reals: for
// decimal exponents -4 to 15 in fixed notation with at least one decimal
// ("1.0", "-0.0", "0.0001", "1234.5"), otherwise in exponent form
// ("1e+16", "1.5e-05", "-2.5e+300"). Returns the characters written, at
// most kMaxShortestRealChars, without a NUL; 0 for infinities and NaN.
// The kMaxShortestRealChars characters at `out` may all be written.
std::size_t format_shortest_real(char* out, double value);

}  // namespace travo

#endif  // TRAVO_STREAM_SHORTEST_REAL_H_
