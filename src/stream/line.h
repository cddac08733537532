// One DXF text line as the reader delivers it and the writers copy it.
#ifndef TRAVO_STREAM_LINE_H_
#define TRAVO_STREAM_LINE_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "stream/format.h"
#include "stream/text_scan.h"

namespace travo {

// A line's characters, normally ending in its newline, with a NUL at
// text[length]. The length is kept so that copies are exact even when an
// input line holds a NUL byte. The storage has kTextSlack spare bytes so
// that it can be scanned sixteen bytes at a time.
struct Line {
  int length = 0;
  char text[kLineSize + kTextSlack] = {};

  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }

  // Replaces the content by `s`, cut to fit the buffer.
  void assign(std::string_view s) {
    std::size_t n = s.size() < kMaxLineChars ? s.size() : kMaxLineChars;
    if (n > 0) std::memcpy(text, s.data(), n);
    length = static_cast<int>(n);
    text[length] = '\0';
  }
  void clear() { assign({}); }
};

// True when the line's first characters are exactly `prefix` (case counts).
// A prefix of four to eight characters, as entity names are, is compared
// as two words that may overlap; others character by character: the
// literal prefixes are short and most lines differ at their first
// character.
inline bool begins_with(std::string_view text, std::string_view prefix) {
  const std::size_t n = prefix.size();
  if (text.size() < n) return false;
  if (n >= 4 && n <= 8) {
    std::uint32_t a[2], b[2];
    std::memcpy(&a[0], text.data(), 4);
    std::memcpy(&a[1], text.data() + n - 4, 4);
    std::memcpy(&b[0], prefix.data(), 4);
    std::memcpy(&b[1], prefix.data() + n - 4, 4);
    return a[0] == b[0] && a[1] == b[1];
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != prefix[i]) return false;
  }
  return true;
}
inline bool begins_with(const Line& line, std::string_view prefix) {
  return begins_with(line.view(), prefix);
}

// The line's text as a diagnostic shows it: up to its first NUL byte.
// The line's text without its line end (LF, or CR LF).
inline std::string_view value_text(const Line& line) {
  std::string_view text = line.view();
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  return text;
}

inline std::string printed_text(const Line& line) { return std::string(line.text); }

}  // namespace travo

#endif  // TRAVO_STREAM_LINE_H_
