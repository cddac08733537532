// The formatting-code removal of MTEXT contents.
#include "geometry/mtext_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace travo {
namespace {

// Codes followed by a number, an optional x (relative to the current value)
// and a closing ;.
constexpr std::string_view kNumberCodes = "ACcHQTW";
// Codes followed by a text that runs up to the closing ;.
constexpr std::string_view kTextCodes = "fFp";
// Codes that switch underline, overline or strike-through on or off.
constexpr std::string_view kSwitchCodes = "LlOoKk";
// Codes that end a paragraph.
constexpr std::string_view kBreakCodes = "PNX";
// Characters of the number after a number code.
constexpr std::string_view kNumberChars = "+-.,0123456789";
// Characters that split a stack into its two parts.
constexpr std::string_view kStackSplits = "^/#";

// Reads the contents left to right; every look is checked against the end.
struct Cursor {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at >= text.size(); }
  // The byte `ahead` bytes on, or NUL past the end.
  char peek(std::size_t ahead = 0) const { return at + ahead < text.size() ? text[at + ahead] : '\0'; }
  bool has(std::size_t count) const { return text.size() - at >= count; }
};

bool is_one_of(std::string_view set, char c) { return c != '\0' && set.find(c) != std::string_view::npos; }

// Bytes in the UTF-8 sequence that `lead` begins; 1 for a byte that begins none.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

void append_utf8(std::uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code_point >> 18));
    out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Appends one byte of text: a tab as a space, other control bytes dropped.
void append_text_byte(char c, std::string& out) {
  unsigned char byte = static_cast<unsigned char>(c);
  if (c == '\t') {
    out += ' ';
  } else if (byte >= 0x20 && byte != 0x7F) {
    out += c;
  }
}

// The bytes that the contents' text appends as they are: not one that
// begins a code or is a brace, and none that append_text_byte drops or
// turns into a space.
constexpr std::array<bool, 256> kStandsForItself = [] {
  std::array<bool, 256> stands{};
  for (int byte = 0x20; byte < 0x100; ++byte) stands[byte] = byte != 0x7F;
  for (char c : std::string_view("\\^{}")) stands[static_cast<unsigned char>(c)] = false;
  return stands;
}();

// Appends a code point given by number, as append_text_byte treats bytes.
void append_code_point(std::uint32_t code_point, std::string& out) {
  if (code_point < 0x80) {
    append_text_byte(static_cast<char>(code_point), out);
  } else {
    append_utf8(code_point, out);
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads the four hex digits `ahead` bytes on into `value`; false when there
// are not four.
bool read_hex4(const Cursor& cursor, std::size_t ahead, std::uint32_t& value) {
  value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    int digit = hex_digit(cursor.peek(ahead + i));
    if (digit < 0) return false;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return true;
}

bool is_high_surrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Entered after "\U" with "+XXXX" next; leaves the cursor after the code,
// or after the low half of a surrogate pair that follows at once.
void append_unicode(Cursor& cursor, std::string& out) {
  std::uint32_t unit;
  if (cursor.peek() != '+' || !read_hex4(cursor, 1, unit)) return;
  cursor.at += 5;
  std::uint32_t low;
  if (is_high_surrogate(unit) && cursor.peek() == '\\' && cursor.peek(1) == 'U' && cursor.peek(2) == '+' &&
      read_hex4(cursor, 3, low) && is_low_surrogate(low)) {
    cursor.at += 7;
    append_utf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
  } else if (is_high_surrogate(unit) || is_low_surrogate(unit)) {
    out += '?';
  } else {
    append_code_point(unit, out);
  }
}

// Entered after "\M"; a whole "+nXXXX" is one character of another code page.
void append_multibyte(Cursor& cursor, std::string& out) {
  std::uint32_t unused;
  if (cursor.peek() != '+' || cursor.peek(1) < '0' || cursor.peek(1) > '9' || !read_hex4(cursor, 2, unused))
    return;
  cursor.at += 6;
  out += '?';
}

void skip_number_argument(Cursor& cursor) {
  while (is_one_of(kNumberChars, cursor.peek())) ++cursor.at;
  if (cursor.peek() == 'x' || cursor.peek() == 'X') ++cursor.at;
  if (cursor.peek() == ';') ++cursor.at;
}

void skip_text_argument(Cursor& cursor) {
  while (!cursor.done() && cursor.peek() != ';') ++cursor.at;
  if (!cursor.done()) ++cursor.at;
}

bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Entered after "\S"; appends the stack as "top/bottom" and leaves the cursor
// after its closing ; (or at the end).
void append_stack(Cursor& cursor, std::string& out) {
  const std::size_t top = out.size();
  std::size_t split = std::string::npos;
  while (!cursor.done() && cursor.peek() != ';') {
    char c = cursor.text[cursor.at++];
    if (c == '\\') {
      if (!cursor.done()) append_text_byte(cursor.text[cursor.at++], out);
    } else if (split == std::string::npos && is_one_of(kStackSplits, c)) {
      split = out.size();
      out += '/';
    } else if (c != '{' && c != '}') {
      append_text_byte(c, out);
    }
  }
  if (!cursor.done()) ++cursor.at;
  if (split == std::string::npos) return;
  std::string_view written(out);
  bool top_blank = is_blank(written.substr(top, split - top));
  if (is_blank(written.substr(split + 1))) {
    out.resize(top_blank ? top : split);
  } else if (top_blank) {
    out.erase(top, split + 1 - top);
  }
}

// Entered after a backslash that is not the last byte.
void append_escape(Cursor& cursor, std::string& out) {
  char code = cursor.text[cursor.at++];
  if (code == '\\' || code == '{' || code == '}') {
    out += code;
  } else if (code == '~') {
    out += kNoBreakSpace;
  } else if (is_one_of(kBreakCodes, code)) {
    out += kParagraphBreak;
  } else if (is_one_of(kNumberCodes, code)) {
    skip_number_argument(cursor);
  } else if (is_one_of(kTextCodes, code)) {
    skip_text_argument(cursor);
  } else if (code == 'S') {
    append_stack(cursor, out);
  } else if (code == 'U') {
    append_unicode(cursor, out);
  } else if (code == 'M') {
    append_multibyte(cursor, out);
  } else if (!is_one_of(kSwitchCodes, code)) {
    // An unknown code: its character goes with it, all bytes of it.
    std::size_t rest = utf8_length(static_cast<unsigned char>(code)) - 1;
    cursor.at += cursor.has(rest) ? rest : cursor.text.size() - cursor.at;
  }
}

// Entered after a caret.
void append_caret(Cursor& cursor, std::string& out) {
  char code = cursor.peek();
  if (code == ' ') {
    ++cursor.at;
    out += '^';
  } else if (code == 'I') {
    ++cursor.at;
    out += ' ';
  } else if (code == 'J') {
    ++cursor.at;
    out += kParagraphBreak;
  } else if (code >= '@' && code <= '_' && code != '\\') {
    ++cursor.at;  // ^M and the other control characters are not drawn
  } else {
    out += '^';  // a plain caret; a backslash after it still begins a code
  }
}

}  // namespace

void strip_mtext_codes(std::string_view contents, std::string& plain) {
  plain.clear();
  Cursor cursor{contents};
  while (!cursor.done()) {
    // A run of bytes that stand for themselves, appended whole.
    std::size_t end = cursor.at;
    while (end < contents.size() && kStandsForItself[static_cast<unsigned char>(contents[end])]) ++end;
    plain.append(contents.substr(cursor.at, end - cursor.at));
    cursor.at = end;
    if (cursor.done()) break;
    char c = cursor.text[cursor.at++];
    if (c == '\\') {
      if (!cursor.done()) append_escape(cursor, plain);
    } else if (c == '^') {
      append_caret(cursor, plain);
    } else if (c != '{' && c != '}') {
      append_text_byte(c, plain);
    }
  }
}

}  // namespace travo
