// Fixed-point text of reals with a given number of decimals, as printf's
// "%.*f" writes it, without the cost of the general formatter.
#ifndef TRAVO_STREAM_REAL_FORMAT_H_
#define TRAVO_STREAM_REAL_FORMAT_H_

#include <cmath>
#include <cstddef>

#include "stream/line.h"
#include "stream/powers_of_ten.h"
#include "stream/quick_fixed.h"

namespace travo {

// Writes `value` with `precision` decimals (0 to 16) at `out`: a leading "-"
// for negative values (also -0.0), no exponent, no decimal point when
// `precision` is 0, correctly rounded (ties to even). Returns the number of
// characters written, or 0 when the value needs the general formatter
// (infinities, NaN, or more than 19 significant digits before rounding).
// `out` must have room for 48 characters. Values below 10^8 with at most
// eight decimals take a quick path for their precision; any other is
// written as format_fixed_exactly writes it.
std::size_t format_fixed_quickly(char* out, double value, int precision);

// The plain path beside format_fixed_quickly, for every value and
// precision it takes: the exact scaled integer by integer arithmetic, then
// its digits. Writes and returns what format_fixed_quickly does.
std::size_t format_fixed_exactly(char* out, double value, int precision);

// Formats `value` with `precision` decimals and a newline into `line`; a
// value too long for a line in that form keeps all its digits in exponent
// form.
void format_real_line(Line& line, double value, int precision);

// The number that the text format_real_line writes for `value` with
// `precision` decimals stands for, as parse_real reads that text back;
// worked out from `value` without the text where its digits fit in 52
// bits, since the digits divided by 10^precision, both exact doubles, is
// then the correctly rounded number that the text stands for. Up to eight
// decimals the digits come from the value scaled by its power of ten in
// double arithmetic and rounded by adding 2^52, exact but for a product
// that lies just halfway after its own rounding, which goes the exact way.
double real_as_written(double value, int precision);

// Formats `value` into `line` as format_real_line does and returns
// real_as_written(value, precision), both from one rounding of the value
// where the quick path takes it.
double format_real_line_and_number(Line& line, double value, int precision);

// format_real_line_and_number for P decimals with the quick path inline,
// for the readers of binary reals, where nearly every value takes it.
template <int P>
inline double format_real_line_and_number_at(Line& line, double value) {
  double digits;
  const std::size_t n = format_fixed_quick_at<P>(line.text, value, &digits);
  if (n == 0) return format_real_line_and_number(line, value, P);
  line.text[n] = '\n';
  line.text[n + 1] = '\0';
  line.length = static_cast<int>(n + 1);
  // The digits and the power of ten are exact doubles: their quotient is
  // the correctly rounded number of the text.
  const double number = digits / kExactPowersOfTen[P];
  return std::signbit(value) ? -number : number;
}

// The plain path beside real_as_written, for every value and precision:
// by exact integer arithmetic where the digits fit in 53 bits, otherwise
// from the text itself. Returns what real_as_written returns.
double real_as_written_exactly(double value, int precision);

// Below this magnitude a real with at most eight decimals has digits below
// 2^52, and its text is then also the text of real_as_written's number: the
// number differs from the digits over 10^decimals by less than half a unit
// of their last place.
constexpr double kMaxSameTextValue = 45035996.0;  // 2^52 / 10^8, rounded down

}  // namespace travo

#endif  // TRAVO_STREAM_REAL_FORMAT_H_
