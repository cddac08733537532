// Removal of MTEXT formatting codes, leaving the plain text of its paragraphs.
#ifndef TRAVO_GEOMETRY_MTEXT_CODES_H_
#define TRAVO_GEOMETRY_MTEXT_CODES_H_

#include <string>
#include <string_view>

namespace travo {

// Ends one paragraph of plain text and begins the next. Plain text holds no
// other line feed: contents never do, and their control characters are dropped.
constexpr char kParagraphBreak = '\n';

// A space that line breaking must not break at (U+00A0 in UTF-8).
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

// Clears `plain` and fills it with the text of MTEXT `contents` (its groups 3
// in order, then its group 1, as UTF-8) without formatting codes:
//   \P, \N (column break), \X (text below a dimension line): paragraph break
//   \A \C \c \H \Q \T \W: dropped with their number, a trailing x and the ;
//   \f \F \p: dropped up to and with the next ;
//   \L \l \O \o \K \k, braces { }: dropped
//   \\ \{ \}: the character itself; \~: kNoBreakSpace
//   \S a^b; \S a/b; \S a#b;: "a/b"; the part alone when the other is blank
//     (a superscript "\S2^ ;" gives "2"); \; \^ \/ \# inside give the character
//   \U+XXXX: that code point in UTF-8 (a surrogate pair gives one code point,
//     a lone surrogate '?'); \M+nXXXX (a character of another code page): '?'
//   ^I and tabs: a space; ^J: paragraph break; ^M, the other ^@ to ^_ control
//     codes (but for ^\) and control bytes: dropped; "^ " and a ^ before
//     anything else: "^"
//   any other \x: dropped with its one character
// %%d, %%p, %%c and %%% are copied unchanged, as is all other text. A code cut
// off by the end of the contents is dropped; a \U or \M without its full
// number loses only those two characters. Nothing past the end is read.
void strip_mtext_codes(std::string_view contents, std::string& plain);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_MTEXT_CODES_H_
