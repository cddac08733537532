// The text of an MTEXT between the drawing's encoding, the UTF-8 in which
// its codes are read and broken into lines, and the values of TEXT entities.
#ifndef TRAVO_LATER_MTEXT_TEXT_H_
#define TRAVO_LATER_MTEXT_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "later/drawing_names.h"
#include "later/entity_record.h"
#include "translation/text_decoding.h"

namespace travo {

// Clears `contents` and fills it with the contents of the MTEXT `entity`,
// its groups 3 in order and then its group 1, as UTF-8: text stored in
// `encoding` is decoded character by character, every backslash standing
// for itself, so that the MTEXT codes and \U+ escapes are left to
// strip_mtext_codes. `code_points` is working storage.
void mtext_contents(const EntityRecord& entity, const DrawingEncoding& encoding,
                    std::vector<char32_t>& code_points, std::string& contents);

// Sets `value` to the UTF-8 `line` as the CREATE file holds text (Windows-1252,
// see encode_text), cut before the first character that would take it past
// kMaxTextValue bytes. Returns true when the whole line fit.
bool text_value(std::string_view line, std::vector<char32_t>& code_points, std::string& value);

// Appends `c` to `out` as UTF-8; a code point beyond Unicode or a
// surrogate as U+FFFD.
void append_utf8(char32_t c, std::string& out);

}  // namespace travo

#endif  // TRAVO_LATER_MTEXT_TEXT_H_
