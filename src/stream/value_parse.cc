// Numbers from value lines.
#include "stream/value_parse.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "stream/integer_text.h"
#include "stream/powers_of_ten.h"

namespace travo {

namespace {

// White space as the C library's number readers skip it.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads the run of digits at `p`, before `end`, on to the number in
// *digits; returns where the run stops. Past 19 digits the number wraps,
// and the caller rejects it by the count.
const char* take_digits(const char* p, const char* end, std::uint64_t* digits) {
  std::uint64_t n = *digits;
  for (; p < end; ++p) {
    unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    n = n * 10 + d;
  }
  *digits = n;
  return p;
}

// Reads "[-]digits[.digits]" followed by a line end or blanks, when there
// are at most 15 digits: then they form an integer below 2^53, and one
// division of two exact doubles gives the correctly rounded value.
bool parse_simple_decimal(const char* p, const char* end, double* value) {
  bool negative = false;
  if (p < end && *p == '-') {
    negative = true;
    ++p;
  }
  std::uint64_t digits = 0;
  const char* whole_end = take_digits(p, end, &digits);
  int count = static_cast<int>(whole_end - p);
  p = whole_end;
  int decimals = 0;
  if (p < end && *p == '.') {
    const char* decimals_end = take_digits(p + 1, end, &digits);
    decimals = static_cast<int>(decimals_end - (p + 1));
    count += decimals;
    p = decimals_end;
  }
  if (count == 0 || count > 15) return false;
  if (p < end && *p != '\n' && *p != ' ' && *p != '\t' && *p != '\r') return false;
  double result = static_cast<double>(digits) / kExactPowersOfTen[decimals];
  *value = negative ? -result : result;
  return true;
}

// The most digits take_short_integer reads: eight digits stay below
// kNumberCap, so that parse_decimal would read every one of them.
constexpr std::ptrdiff_t kShortIntegerDigits = 8;
static_assert(99'999'999 < kNumberCap, "eight digits are read whole below the cap");

// Sets *value to the unsigned integer of at most kShortIntegerDigits
// digits at `p`, before `end`, that no further digit follows, as
// parse_decimal reads it; false, with *value unchanged, for any other text.
bool take_short_integer(const char* p, const char* end, int* value) {
  const char* const first = p;
  const char* const stop = end - p < kShortIntegerDigits ? end : p + kShortIntegerDigits;
  int n = 0;
  for (; p < stop; ++p) {
    const unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
    if (d > 9) break;
    n = n * 10 + static_cast<int>(d);
  }
  if (p == first) return false;
  if (p < end && static_cast<unsigned char>(*p) - unsigned{'0'} <= 9) return false;
  *value = n;
  return true;
}

// The first character at or after `p`, before `end`, that is not a blank;
// four blanks are passed over at once.
const char* after_blanks(const char* p, const char* end) {
  constexpr std::uint32_t kFourBlanks = 0x20202020;
  for (std::uint32_t word; end - p >= 4; p += 4) {
    std::memcpy(&word, p, sizeof word);
    if (word != kFourBlanks) break;
  }
  while (p < end && *p == ' ') ++p;
  return p;
}

}  // namespace

void parse_real(const Line& line, double* value) {
  const char* p = line.text;
  const char* end = line.text + line.length;
  while (p < end && is_space(*p)) ++p;
  if (parse_simple_decimal(p, end, value)) return;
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

void parse_real(std::string_view text, double* value) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && is_space(*p)) ++p;
  if (parse_simple_decimal(p, end, value)) return;
  Line line;  // the library's readers need the NUL that ends a line buffer
  line.assign(text);
  parse_real(line, value);
}

void parse_int(const Line& line, int* value) { parse_int(line.view(), value); }

void parse_int(std::string_view text, int* value) {
  const char* p = text.data();
  const char* end = p + text.size();
  p = after_blanks(p, end);  // most integers stand right-justified in blanks
  if (take_short_integer(p, end, value)) return;
  const char* digits_end;
  long n = parse_decimal(p, end, LeadingSpace::kWhiteSpace, kNumberCap, &digits_end);
  if (digits_end != nullptr) *value = static_cast<int>(n);
}

}  // namespace travo
