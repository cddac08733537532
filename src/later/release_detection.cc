// Recognising the release of a drawing from its first bytes.
#include "later/release_detection.h"

#include <charconv>
#include <string>

#include "stream/binary_group.h"
#include "stream/format.h"
#include "stream/integer_text.h"

namespace travo {
namespace {

std::string_view trim_blanks(std::string_view value) {
  std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  std::size_t last = value.find_last_not_of(" \t");
  return value.substr(first, last - first + 1);
}

// The lines of a text, each without its line end; the last line counts
// only when a line end closes it.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(kCtrlZ))) {}

  bool next(std::string_view& line) {
    std::size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = bytes_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Reads the groups of `data` in `layout` into `marks`, as scan_ascii_start
// reads lines; leaves the $ACADVER value in `acadver`.
void scan_binary_groups(const unsigned char* data, std::size_t size, BinaryLayout layout, ReleaseMarks& marks,
                        std::string& acadver) {
  BinaryGroup group;
  bool version_follows = false;
  for (std::size_t at = 0; at < size;) {
    std::ptrdiff_t taken = decode_binary_group(data + at, size - at, layout, group);
    if (taken <= 0) return;
    at += static_cast<std::size_t>(taken);
    if (version_follows) {
      marks.has_acadver = true;
      acadver.assign(group.value());
      marks.release = acadver_release(acadver);
      return;
    }
    if (group.code == 100) marks.has_subclass_marker = true;
    version_follows = group.code == 9 && trim_blanks(group.value()) == "$ACADVER";
  }
}

}  // namespace

int acadver_release(std::string_view value) {
  value = trim_blanks(value);
  if (value.size() < 3 || (value[0] != 'A' && value[0] != 'a') || (value[1] != 'C' && value[1] != 'c'))
    return 0;
  int number = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data() + 2, end, number);
  return error == std::errc() && stop == end ? number : 0;
}

ReleaseMarks scan_ascii_start(std::string_view bytes) {
  ReleaseMarks marks;
  LineCursor lines(bytes);
  std::string_view code_line, value_line;
  bool version_follows = false;
  while (lines.next(code_line) && lines.next(value_line)) {
    const char* digits_end;
    long code = parse_decimal(code_line.data(), code_line.data() + code_line.size(), LeadingSpace::kBlanks,
                              kCodeCap, &digits_end);
    if (digits_end == nullptr) break;
    if (version_follows) {
      marks.has_acadver = true;
      marks.release = acadver_release(value_line);
      break;
    }
    if (code == 100) marks.has_subclass_marker = true;
    version_follows = code == 9 && trim_blanks(value_line) == "$ACADVER";
  }
  return marks;
}

ReleaseMarks scan_binary_start(const unsigned char* data, std::size_t size, BinaryLayout& layout) {
  ReleaseMarks marks;
  std::string acadver;
  layout = detect_binary_layout(data, size);
  if (layout == BinaryLayout::kUnknown) return marks;
  if (has_two_byte_codes(layout)) {
    marks.has_two_byte_codes = true;
    scan_binary_groups(data, size, layout, marks, acadver);
    return marks;
  }
  scan_binary_groups(data, size, BinaryLayout::kRelease10, marks, acadver);
  if (marks.has_acadver) {
    layout = layout_for_version(layout, acadver);
    return marks;
  }
  marks = ReleaseMarks();
  scan_binary_groups(data, size, BinaryLayout::kRelease13OneByteCodes, marks, acadver);
  if (marks.has_subclass_marker) layout = BinaryLayout::kRelease13OneByteCodes;
  return marks;
}

}  // namespace travo
