// Capital letters for the case-blind comparison of names.
#ifndef TRAVO_TRANSLATION_LETTER_CASE_H_
#define TRAVO_TRANSLATION_LETTER_CASE_H_

namespace travo {

// Returns the capital of a small letter of Basic Latin, Latin-1, Latin
// Extended-A, modern Greek (U+0386 to U+03CE) or Cyrillic (U+0400 to
// U+045F), and `c` itself for anything else, also for a letter whose
// capital is more than one character (U+00DF, whose capital is "SS", and
// U+0149).
char32_t upper_case(char32_t c);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_LETTER_CASE_H_
