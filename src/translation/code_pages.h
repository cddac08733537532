// The code pages that a drawing's $DWGCODEPAGE names, as tables of the
// characters of their upper half.
#ifndef TRAVO_TRANSLATION_CODE_PAGES_H_
#define TRAVO_TRANSLATION_CODE_PAGES_H_

#include <array>
#include <string_view>

namespace travo {

// A byte of the upper half that stands for no character of its code page.
inline constexpr char16_t kNoCharacter = 0xFFFD;
// A byte that begins a two-byte character of a double-byte code page
// (Japanese, Chinese, Korean). No table of those characters is held here: a
// decoder takes the lead byte and its trail byte as one unknown character.
inline constexpr char16_t kLeadByte = 0xFFFE;

// The Unicode characters of bytes 0x80 to 0xFF, in byte order. Bytes below
// 0x80 are ASCII in every code page here.
using UpperHalf = std::array<char16_t, 128>;

struct CodePage {
  // The name as $DWGCODEPAGE spells it, in capitals ("ANSI_1252").
  std::string_view name;
  const UpperHalf* upper_half;
};

// Returns the code page that a $DWGCODEPAGE value names, compared without
// regard to case, or nullptr for a name that is not known here.
const CodePage* find_code_page(std::string_view name);

// Windows-1252 (ANSI_1252): the code page that DXF readers assume for a
// drawing without $DWGCODEPAGE, and the one the CREATE file is written in.
const CodePage& ansi_1252();

// Returns the byte that stands for `c` in `page`, or -1 when the code page
// lacks it. Code points below 0x80 are their own byte.
int byte_for(const CodePage& page, char32_t c);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_CODE_PAGES_H_
