// Capitals of small letters, by the layout of the Unicode letter blocks.
#include "translation/letter_case.h"

namespace travo {
namespace {

bool in(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Latin Extended-A alternates capital and small letter, with the capital
// on even code points in some runs and on odd ones in others.
char32_t upper_case_latin_extended_a(char32_t c) {
  if (c == 0x0131) return 'I';  // Dotless i.
  if (c == 0x017F) return 'S';  // Long s.
  const bool small_on_odd = in(c, 0x0100, 0x0137) || in(c, 0x014A, 0x0177);
  const bool small_on_even = in(c, 0x0139, 0x0148) || in(c, 0x0179, 0x017E);
  if ((small_on_odd && c % 2 == 1) || (small_on_even && c % 2 == 0)) return c - 1;
  return c;
}

char32_t upper_case_greek(char32_t c) {
  if (c == 0x03C2) return 0x03A3;  // Final sigma.
  if (in(c, 0x03B1, 0x03CB)) return c - 0x20;
  if (c == 0x03AC) return 0x0386;
  if (in(c, 0x03AD, 0x03AF)) return c - 0x25;
  if (c == 0x03CC) return 0x038C;
  if (in(c, 0x03CD, 0x03CE)) return c - 0x3F;
  return c;
}

char32_t upper_case_cyrillic(char32_t c) {
  if (in(c, 0x0430, 0x044F)) return c - 0x20;
  if (in(c, 0x0450, 0x045F)) return c - 0x50;
  return c;
}

}  // namespace

char32_t upper_case(char32_t c) {
  if (in(c, 'a', 'z')) return c - 0x20;
  if (c < 0x00E0) return c;
  if (c <= 0x00FE) return c == 0x00F7 ? c : c - 0x20;  // Not the division sign.
  if (c == 0x00FF) return 0x0178;
  if (c <= 0x017F) return upper_case_latin_extended_a(c);
  if (in(c, 0x0370, 0x03FF)) return upper_case_greek(c);
  if (in(c, 0x0400, 0x04FF)) return upper_case_cyrillic(c);
  return c;
}

}  // namespace travo
