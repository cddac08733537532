// One DXF text line as the reader delivers it and the writers copy it.
#ifndef TRAVO_STREAM_LINE_H_
#define TRAVO_STREAM_LINE_H_

#include <cstring>
#include <string_view>

#include "stream/format.h"

namespace travo {

// A line's characters, normally ending in its newline, with a NUL at
// text[length]. The length is kept so that copies are exact even when an
// input line holds a NUL byte.
struct Line {
  int length = 0;
  char text[kLineSize] = {};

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
inline bool begins_with(const Line& line, std::string_view prefix) {
  return static_cast<std::size_t>(line.length) >= prefix.size() &&
         std::memcmp(line.text, prefix.data(), prefix.size()) == 0;
}

}  // namespace travo

#endif  // TRAVO_STREAM_LINE_H_
