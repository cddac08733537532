// Turns the text of a drawing of any release into Unicode code points, by the
// encoding its header names and the escapes that later releases write.
#ifndef TRAVO_TRANSLATION_TEXT_DECODING_H_
#define TRAVO_TRANSLATION_TEXT_DECODING_H_

#include <string_view>
#include <vector>

#include "translation/code_pages.h"

namespace travo {

// Stands for a character that cannot be decoded; the CREATE file shows it
// as '?'.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// How a drawing stores its text.
struct DrawingEncoding {
  // UTF-8, as drawings of R2007 and later store it.
  bool utf8 = false;
  // The code page of text that is not UTF-8.
  const CodePage* code_page = &ansi_1252();
};

// Works out the encoding of a drawing from the values of its $ACADVER and
// $DWGCODEPAGE ("" for a variable the header lacks; blanks around a value
// are ignored). AC1021 (R2007) and later store UTF-8; earlier releases, and
// a drawing without $ACADVER, the code page that $DWGCODEPAGE names, or
// ANSI_1252 when that is absent or not known here.
DrawingEncoding drawing_encoding(std::string_view acadver, std::string_view dwgcodepage);

// Decodes `text`, a string value of a drawing stored in `encoding`, into
// `out` (cleared first). Escapes are decoded in either encoding:
// - "\U+XXXX" (four hex digits) is that code point; a high surrogate escape
//   followed by a low surrogate escape is the one character they encode,
//   and a surrogate on its own is kReplacementCharacter.
// - "\M+nXXXX" (n from 1 to 5, four hex digits) is a character of an East
//   Asian double-byte code page (1 Japanese, 2 Traditional Chinese, 3 Korean
//   Wansung, 4 Korean Johab, 5 Simplified Chinese). Those code pages have no
//   tables here, so it decodes to kReplacementCharacter.
// - A backslash that begins neither stands for itself.
// Bytes that are not valid UTF-8 decode to kReplacementCharacter, one for
// each maximal invalid sequence; so do bytes without a character in the
// code page, and each two-byte character of a double-byte code page.
void decode_text(std::string_view text, const DrawingEncoding& encoding, std::vector<char32_t>& out);

// Decodes `text` into `out` (cleared first) as decode_text does, but with
// every backslash standing for itself: for text whose escapes are another
// reader's to resolve, such as the contents of an MTEXT, whose codes also
// begin with a backslash.
void decode_characters(std::string_view text, const DrawingEncoding& encoding, std::vector<char32_t>& out);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TEXT_DECODING_H_
