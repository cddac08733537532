// The Release 10 groups that the later-release layer writes.
#include "later/later_output.h"

#include <charconv>

#include "later/real_chars.h"
#include "stream/integer_text.h"

namespace travo {

// The text lives on this stack frame, so a group() that keeps the value must copy it before
// returning.
void LaterOutput::real(int code, double value) {
  char text[kRealCharsRoom];
  group(code, std::string_view(text, write_real_chars(text, value)));
}

void LaterOutput::vertex(std::string_view layer, double x, double y, double elevation, double bulge) {
  group(0, "VERTEX");
  group(8, layer);
  real(10, x);
  real(20, y);
  if (elevation != 0) real(30, elevation);
  if (bulge != 0) real(42, bulge);
}

// The flags decide, not the texts: an elevation "0" marked present is written, where vertex()
// would drop it.
void LaterOutput::vertex_texts(const VertexTexts& vertex) {
  group(0, "VERTEX");
  group(8, vertex.layer);
  group(10, vertex.x);
  group(20, vertex.y);
  if (vertex.has_elevation) group(30, vertex.elevation);
  if (vertex.has_start_width) group(40, vertex.start_width);
  if (vertex.has_end_width) group(41, vertex.end_width);
  if (vertex.has_bulge) group(42, vertex.bulge);
}

// A 64-bit long takes at most 20 characters with its sign, so the conversion cannot run out of
// room.
void LaterOutput::integer(int code, long value) {
  char text[24];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  (void)error;
  group(code, std::string_view(text, static_cast<std::size_t>(end - text)));
}

void LaterOutput::entity(const EntityRecord& record) {
  for (const Group& g : record) group(g.code, g.value());
}

// Goes by index because as_read_value takes the group's position in the record.
void LaterOutput::divert_entity(const EntityRecord& record) {
  for (std::size_t i = 0; i < record.size(); ++i) divert(record[i].code, record.as_read_value(i));
}

// Codes of up to three digits, nearly all of them, are written without the
// general integer formatting.
void append_group_text(std::string& out, int code, std::string_view value) {
  char text[32];
  int n;
  if (code >= 0 && code < 1000) {
    text[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
    // Tests the whole code, not the tens digit, so 105 keeps its middle zero while 7 gets two
    // spaces.
    text[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
    text[2] = static_cast<char>('0' + code % 10);
    n = 3;
  } else {
    // Negative codes and those of four digits or more come here; the length returned places the
    // newline.
    n = format_integer(text, code, 3);
  }
  text[n++] = '\n';
  out.append(text, static_cast<std::size_t>(n));
  out.append(value);
  out.push_back('\n');
}

void TextLaterOutput::group(int code, std::string_view value) { append_group_text(drawing, code, value); }

void TextLaterOutput::divert(int code, std::string_view value) { append_group_text(diverted, code, value); }

}  // namespace travo
