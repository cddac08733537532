// MTEXT contents read as UTF-8, and lines of it written as TEXT values.
#include "later/mtext_text.h"

#include "translation/text_encoding.h"

namespace travo {
namespace {

// Gathers an entity's text groups into one UTF-8 string and turns single UTF-8 lines into
// length-limited values. Both directions pass through code points, except that text already in
// UTF-8 is appended byte for byte, with no check that it is well formed.
const DrawingEncoding kUtf8{true, &ansi_1252()};

void append_contents(std::string_view text, const DrawingEncoding& encoding,
                     std::vector<char32_t>& code_points, std::string& contents) {
  if (encoding.utf8) {
    contents.append(text);  // strip_mtext_codes reads UTF-8 as it is
    return;
  }
  decode_characters(text, encoding, code_points);
  for (char32_t c : code_points) append_utf8(c, contents);
}

}  // namespace

void append_utf8(char32_t c, std::string& out) {
  // Replaced before the length is chosen, so 0xD800 takes the three-byte branch as U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    // U+1F600 splits into 0, 0x1F, 0x18 and 0, giving F0 9F 98 80.
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void mtext_contents(const EntityRecord& entity, const DrawingEncoding& encoding,
                    std::vector<char32_t>& code_points, std::string& contents) {
  contents.clear();
  for (const Group& group : entity) {
    if (group.code == 3) append_contents(group.value(), encoding, code_points, contents);
  }
  // Waits for the loop to end because group 1 may stand before a group 3 in the record; without
  // one, the groups 3 alone remain.
  if (const Group* last = entity.find(1)) append_contents(last->value(), encoding, code_points, contents);
}

bool text_value(std::string_view line, std::vector<char32_t>& code_points, std::string& value) {
  decode_characters(line, kUtf8, code_points);
  return encode_text(code_points, kMaxTextValue, value);
}

}  // namespace travo
