// Checks of the CREATE file of a completed run, shared by the fuzz target
// and the replay of its findings in the test suite.
#ifndef TRAVO_FUZZ_OUTPUT_CHECKS_H_
#define TRAVO_FUZZ_OUTPUT_CHECKS_H_

#include <string_view>
#include <vector>

#include "stream/format.h"

namespace travo::fuzz {

// True when some line of the ASCII input is too long to arrive in one read.
inline bool has_long_line(std::string_view input) {
  std::size_t start = 0;
  for (;;) {
    std::size_t end = input.find('\n', start);
    std::size_t length = (end == std::string_view::npos ? input.size() : end) - start;
    if (length + 1 > kMaxLineChars) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

// A code line as the reader takes it: blanks, an optional sign and at least
// one digit; what follows the digits does not count.
inline bool is_code_line(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return false;
  if (line[i] == '-' || line[i] == '+') ++i;
  return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

// What is wrong with a completed CREATE file whose lines end in `line_end`,
// or nullptr when it is whole: groups of a code line and a value line, the
// last the EOF line as read (without a line end where the drawing ends
// without one). A line of the input too long for one read is copied in
// pieces, so with `input_has_long_line` only the end is checked.
inline const char* complete_create_fault(std::string_view text, std::string_view line_end,
                                         bool input_has_long_line) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(line_end, start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  if (lines.empty() || !lines.back().starts_with("EOF")) return "CREATE file without its end";
  if (input_has_long_line) return nullptr;
  if (lines.size() % 2 != 0) return "CREATE file ends inside a group";
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    if (!is_code_line(lines[i])) return "CREATE file out of step";
  }
  return nullptr;
}

}  // namespace travo::fuzz

#endif  // TRAVO_FUZZ_OUTPUT_CHECKS_H_
