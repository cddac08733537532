// Numbers from value lines.
#include "stream/value_parse.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace travo {

void parse_real(const Line& line, double* value) {
  const char* p = line.text;
  const char* end = line.text + line.length;
  while (p < end && std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* number = p;
  if (p < end && *p == '+') ++number;
  // The common decimal forms, read exactly; anything else (hexadecimal,
  // a sign before "inf") as the C library reads it.
  double parsed;
  auto [stop, ec] = std::from_chars(number, end, parsed, std::chars_format::general);
  if (ec == std::errc() && (number == p || (*number != '-' && *number != '+'))) {
    if (stop < end && (*stop == 'x' || *stop == 'X')) {
      char* c_end;
      parsed = std::strtod(line.text, &c_end);
    }
    *value = parsed;
    return;
  }
  char* c_end;
  parsed = std::strtod(line.text, &c_end);
  if (c_end != line.text) *value = parsed;
}

void parse_int(const Line& line, int* value) {
  const char* p = line.text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return;
  long n = 0;
  while (std::isdigit(static_cast<unsigned char>(*p))) {
    if (n < INT_MAX / 10) n = n * 10 + (*p - '0');
    ++p;
  }
  *value = static_cast<int>(negative ? -n : n);
}

}  // namespace travo
