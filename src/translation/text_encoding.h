// Writes decoded text as the 8-bit text of a Release 9 drawing.
#ifndef TRAVO_TRANSLATION_TEXT_ENCODING_H_
#define TRAVO_TRANSLATION_TEXT_ENCODING_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translation/text_decoding.h"

namespace travo {

// Writes `text` into `out` (cleared first) in Windows-1252, the code page of
// the CREATE file:
// - the degree sign U+00B0 as "%%d", the plus-minus sign U+00B1 as "%%p"
//   and the diameter sign U+2300 as "%%c" (U+00D8, the letter, stays a
//   letter);
// - every control character (below U+0020, U+007F and U+0080 to U+009F) as
//   '?', so no carriage return or line feed can reach a value line;
// - every other character that Windows-1252 lacks as '?'.
// `out` takes at most `max_length` bytes and is cut before the first
// character that would not fit whole. Returns true when all of `text` fit.
bool encode_text(std::span<const char32_t> text, std::size_t max_length, std::string& out);

// Decodes `text`, a string value stored in `encoding`, and encodes it into
// `out` as encode_text does. `code_points` is working storage that the
// caller keeps from call to call. Returns true when all of the text fit.
bool translate_text(std::string_view text, const DrawingEncoding& encoding, std::size_t max_length,
                    std::vector<char32_t>& code_points, std::string& out);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TEXT_ENCODING_H_
