// Decoding of drawing text: UTF-8, single- and double-byte code pages, and
// the \U+ and \M+ escapes.
#include "translation/text_decoding.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace travo {
namespace {

// The first release whose drawings store text as UTF-8 (R2007).
constexpr int kFirstUtf8Release = 1021;

std::string_view trim_blanks(std::string_view value) {
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

// The number of an $ACADVER value such as "AC1021", or 0 for any other form.
int release_number(std::string_view acadver) {
  if (acadver.size() < 3 || (acadver[0] != 'A' && acadver[0] != 'a') ||
      (acadver[1] != 'C' && acadver[1] != 'c')) {
    return 0;
  }
  int number = 0;
  const char* end = acadver.data() + acadver.size();
  const auto [stop, error] = std::from_chars(acadver.data() + 2, end, number);
  if (error != std::errc() || stop != end) return 0;
  return number;
}

// Reads the UTF-8 character that begins at text[pos] and leaves `pos` past
// it. An invalid sequence yields kReplacementCharacter and leaves `pos` at
// the first byte that cannot continue it.
char32_t next_utf8(std::string_view text, std::size_t& pos) {
  const unsigned char lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int trail_count = 0;
  char32_t code_point = 0;
  unsigned char low = 0x80;   // Range of the first trail byte: later ones
  unsigned char high = 0xBF;  // are always 0x80 to 0xBF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    trail_count = 1;
    code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trail_count = 2;
    code_point = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // No overlong forms.
    if (lead == 0xED) high = 0x9F;  // No surrogates.
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trail_count = 3;
    code_point = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // No overlong forms.
    if (lead == 0xF4) high = 0x8F;  // Nothing above U+10FFFF.
  } else {
    return kReplacementCharacter;
  }
  for (int i = 0; i < trail_count; ++i) {
    if (pos >= text.size()) return kReplacementCharacter;
    const unsigned char trail = static_cast<unsigned char>(text[pos]);
    if (trail < low || trail > high) return kReplacementCharacter;
    low = 0x80;
    high = 0xBF;
    code_point = (code_point << 6) | (trail & 0x3F);
    ++pos;
  }
  return code_point;
}

// True for a byte that may follow the lead byte of a two-byte character.
bool is_trail_byte(unsigned char byte) { return byte >= 0x30 && byte != 0x7F; }

// Reads the code-page character that begins at text[pos] and leaves `pos`
// past it; a two-byte character takes its trail byte with it.
char32_t next_code_page_character(std::string_view text, std::size_t& pos, const CodePage& page) {
  const unsigned char byte = static_cast<unsigned char>(text[pos++]);
  if (byte < 0x80) return byte;
  const char16_t entry = (*page.upper_half)[byte - 0x80];
  if (entry != kLeadByte) return entry;
  if (pos < text.size() && is_trail_byte(static_cast<unsigned char>(text[pos]))) ++pos;
  return kReplacementCharacter;
}

// Reads `count` hex digits at text[pos] into `value`; false if they are not
// all there.
bool read_hex(std::string_view text, std::size_t pos, std::size_t count, char32_t& value) {
  if (pos + count > text.size()) return false;
  const char* first = text.data() + pos;
  std::uint32_t number = 0;
  const auto [stop, error] = std::from_chars(first, first + count, number, 16);
  value = number;
  return error == std::errc() && stop == first + count;
}

bool begins_escape(std::string_view text, std::size_t pos, char letter) {
  return text.size() - pos >= 3 && text[pos] == '\\' && text[pos + 1] == letter && text[pos + 2] == '+';
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Decodes a "\U+XXXX" escape at text[pos] into `c` and leaves `pos` past it
// (and past a low surrogate escape that completes it); false, with `pos`
// unchanged, when there is none.
bool read_unicode_escape(std::string_view text, std::size_t& pos, char32_t& c) {
  if (!begins_escape(text, pos, 'U') || !read_hex(text, pos + 3, 4, c)) return false;
  pos += 7;
  if (is_high_surrogate(c)) {
    char32_t low = 0;
    if (begins_escape(text, pos, 'U') && read_hex(text, pos + 3, 4, low) && is_low_surrogate(low)) {
      pos += 7;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      return true;
    }
  }
  if (is_high_surrogate(c) || is_low_surrogate(c)) c = kReplacementCharacter;
  return true;
}

// Decodes a "\M+nXXXX" escape at text[pos] and leaves `pos` past it; false,
// with `pos` unchanged, when there is none.
bool read_multibyte_escape(std::string_view text, std::size_t& pos, char32_t& c) {
  if (!begins_escape(text, pos, 'M') || text.size() - pos < 8) return false;
  const char page = text[pos + 3];
  char32_t bytes = 0;
  if (page < '1' || page > '5' || !read_hex(text, pos + 4, 4, bytes)) return false;
  pos += 8;
  c = kReplacementCharacter;
  return true;
}

// Reads the character of `encoding` that begins at text[pos] and leaves
// `pos` past it.
char32_t next_character(std::string_view text, std::size_t& pos, const DrawingEncoding& encoding) {
  return encoding.utf8 ? next_utf8(text, pos) : next_code_page_character(text, pos, *encoding.code_page);
}

}  // namespace

DrawingEncoding drawing_encoding(std::string_view acadver, std::string_view dwgcodepage) {
  DrawingEncoding encoding;
  encoding.utf8 = release_number(trim_blanks(acadver)) >= kFirstUtf8Release;
  if (const CodePage* page = find_code_page(trim_blanks(dwgcodepage))) {
    encoding.code_page = page;
  }
  return encoding;
}

void decode_text(std::string_view text, const DrawingEncoding& encoding, std::vector<char32_t>& out) {
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80 && byte != '\\') {  // ASCII, the same in every encoding.
      out.push_back(byte);
      ++pos;
      continue;
    }
    char32_t c = 0;
    if (byte == '\\' && (read_unicode_escape(text, pos, c) || read_multibyte_escape(text, pos, c))) {
      out.push_back(c);
    } else {
      out.push_back(next_character(text, pos, encoding));
    }
  }
}

void decode_characters(std::string_view text, const DrawingEncoding& encoding, std::vector<char32_t>& out) {
  out.clear();
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(next_character(text, pos, encoding));
}

}  // namespace travo
