// Numbers from value lines.
#include "stream/value_parse.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace travo {

void parse_real(const Line& line, double* value) {
  char* end;
  double parsed = std::strtod(line.text, &end);
  if (end != line.text) *value = parsed;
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
