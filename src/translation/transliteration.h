// ASCII spellings of Latin letters, for names that Release 9 must hold.
#ifndef TRAVO_TRANSLATION_TRANSLITERATION_H_
#define TRAVO_TRANSLATION_TRANSLITERATION_H_

#include <string_view>

namespace travo {

// Returns the capital ASCII letters that spell a Latin letter of Latin-1 or
// Latin Extended-A (U+00C0 to U+017F) without its marks: "E" for U+00E9,
// "SS" for U+00DF, "AE" for U+00C6. Returns "" for any other character.
std::string_view ascii_spelling(char32_t c);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TRANSLITERATION_H_
