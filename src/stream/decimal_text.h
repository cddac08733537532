// The text write_real writes for a decimal real read from ASCII input,
// worked out from the decimal's own digits, without the number.
#ifndef TRAVO_STREAM_DECIMAL_TEXT_H_
#define TRAVO_STREAM_DECIMAL_TEXT_H_

#include <cstddef>
#include <string_view>

#include "stream/line.h"

namespace travo {

// The longest text fixed_text_of_decimal writes: a sign, fifteen digits
// and a decimal point.
constexpr std::size_t kMaxFixedDecimalChars = 17;
// The room the writers need at `out`: the text and sixteen bytes of
// scratch after it.
constexpr std::size_t kFixedDecimalRoom = kMaxFixedDecimalChars + kTextSlack;

// Writes at `out` the text that format_fixed_quickly writes with
// `precision` decimals for the number parse_real reads from `text`, and
// returns its length; 0, with nothing promised of `out`, when `text` is
// not of the one shape for which the digits alone decide that text:
// "-" or nothing, a whole part without leading zeros ("0" alone allowed),
// "." and decimals or nothing, no blanks, no exponent, and at most fifteen
// digits in the whole part and in whichever is longer of the decimals and
// `precision`. Fifteen digits are exact in a double, and the number read
// then lies closer to the decimal than to any rounding boundary of
// `precision` decimals other than the decimal itself, so that rounding the
// decimal as text is rounding the number. A decimal that stands on such a
// boundary (its dropped digits a 5 and zeros) is refused, as is one whose
// rounding carries into a new leading digit. `out` must have room for
// kFixedDecimalRoom bytes.
std::size_t fixed_text_of_decimal(std::string_view text, int precision, char* out);

// The same for a text of fewer than sixteen characters with sixteen bytes
// readable at `text`, looked at sixteen bytes at a time.
std::size_t fixed_text_of_short_decimal(const char* text, std::size_t length, int precision, char* out);

// The same for the value line `line`, which must end in its newline and
// have sixteen bytes readable from its start; the newline is not written.
// Most values are short and take the quick path.
inline std::size_t fixed_text_of_value(std::string_view line, int precision, char* out) {
  std::size_t length = line.size();
  if (length == 0 || line[length - 1] != '\n') return 0;
  --length;
  if (length < 16) return fixed_text_of_short_decimal(line.data(), length, precision, out);
  return fixed_text_of_decimal(line.substr(0, length), precision, out);
}
inline std::size_t fixed_text_of_value(const Line& line, int precision, char* out) {
  return fixed_text_of_value(line.view(), precision, out);
}

}  // namespace travo

#endif  // TRAVO_STREAM_DECIMAL_TEXT_H_
