// Numbers taken from the text of value lines.
#ifndef TRAVO_STREAM_VALUE_PARSE_H_
#define TRAVO_STREAM_VALUE_PARSE_H_

#include <string_view>

#include "stream/line.h"

namespace travo {

// Parses a decimal real at the start of the line (blanks skipped). Leaves
// `*value` unchanged when the line holds no number.
void parse_real(const Line& line, double* value);

// The same for the text of a value line, its line end included: a short
// decimal is read where it stands, any other through a line buffer.
void parse_real(std::string_view text, double* value);

// Parses a decimal integer at the start of the line (blanks skipped). Leaves
// `*value` unchanged when the line holds no number; large values saturate.
void parse_int(const Line& line, int* value);
// The same for the text of a value line, read where it stands.
void parse_int(std::string_view text, int* value);

}  // namespace travo

#endif  // TRAVO_STREAM_VALUE_PARSE_H_
