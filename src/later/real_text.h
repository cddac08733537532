// Reals in the text of groups: read without the C library when the text is
// a plain decimal, and passed on as they are when already in the form that
// LaterOutput::real writes.
#ifndef TRAVO_LATER_REAL_TEXT_H_
#define TRAVO_LATER_REAL_TEXT_H_

#include <string_view>

namespace travo {

// True when the whole of `text` is a plain decimal: an optional "-",
// digits with at most one "." among them, at least one digit, no more than
// 22 after the point and their number below 10^18 when the point is taken
// out, and below 2^53 when more than 19 follow the point. Then `value` is
// the double that strtod reads from it, the correctly rounded value: below
// 2^53 the digits and the power of ten are exact doubles and one division
// rounds; from 2^53 on the quotient is worked out in 128-bit integers and
// rounded once. Otherwise false, `value` untouched: the caller reads the
// text as before.
bool read_plain_decimal(std::string_view text, double& value);

// True when `text` is exactly what LaterOutput::real writes for the value
// it reads as: the shortest text that reads back as that double, in fixed
// notation where that is no longer than the exponent form. Checked for
// decimals of at most 15 significant digits, which every double tells
// apart, so that their shortest digits are their own, below 10^15: an optional "-"
// (not before a lone "0"), "0" or a digit 1 to 9 followed by digits, and
// an optional "." followed by digits that do not end in "0".
bool is_shortest_real_text(std::string_view text);

}  // namespace travo

#endif  // TRAVO_LATER_REAL_TEXT_H_
