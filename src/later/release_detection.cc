// Recognising the release of a drawing from its first bytes.
#include "later/release_detection.h"

#include <charconv>
#include <string>

#include "stream/binary_group.h"
#include "stream/format.h"
#include "stream/integer_text.h"
#include "stream/line.h"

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
  explicit LineCursor(std::string_view bytes)
      : bytes_(bytes.substr(0, bytes.find(kCtrlZ))), ends_(bytes_.size() < bytes.size()) {}

  bool next(std::string_view& line) {
    std::size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) return false;
    line = bytes_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at_ = end + 1;
    return true;
  }
  // A Ctrl-Z ends the input within the bytes.
  bool input_ends() const { return ends_; }

 private:
  std::string_view bytes_;
  bool ends_;
  std::size_t at_ = 0;
};

// Follows the first groups of a drawing and tells when they decide its
// release (see scan_ascii_start).
class MarkScanner {
 public:
  // Takes the next group; returns false once the release is decided.
  bool take(int code, std::string_view value) {
    if (version_follows_) {
      marks.has_acadver = true;
      marks.release = acadver_release(value);
      return decide();
    }
    if (code == 100) {
      marks.has_subclass_marker = true;
      if (!marks.has_acadver) return decide();
    }
    if (code == 0) {
      bool section = begins_with(value, "SECTION");
      if (section || begins_with(value, "ENDSEC")) in_entity_section_ = false;
      section_name_follows_ = section;
      entity_open_ = in_entity_section_;
    } else if (code == 2 && section_name_follows_) {
      section_name_follows_ = false;
      in_entity_section_ = begins_with(value, "BLOCKS") || begins_with(value, "ENTITIES");
    } else if (code == 8 && entity_open_) {
      return decide();
    }
    version_follows_ = code == 9 && trim_blanks(value) == "$ACADVER";
    return true;
  }
  bool decide() {
    marks.decided = true;
    return false;
  }

  ReleaseMarks marks;

 private:
  bool version_follows_ = false;
  bool section_name_follows_ = false;
  bool in_entity_section_ = false;
  bool entity_open_ = false;
};

// Reads the groups of `data` in `layout` until they decide the release;
// bytes that are no group of the layout decide it too. Leaves the $ACADVER
// value in `acadver`.
ReleaseMarks scan_binary_groups(const unsigned char* data, std::size_t size, BinaryLayout layout,
                                std::string& acadver) {
  MarkScanner scanner;
  BinaryGroup group;
  bool version_follows = false;
  for (std::size_t at = 0; at < size;) {
    std::ptrdiff_t taken = decode_binary_group(data + at, size - at, layout, group);
    if (taken == 0) break;
    if (taken < 0) {
      scanner.decide();
      break;
    }
    at += static_cast<std::size_t>(taken);
    if (version_follows) acadver.assign(group.value());
    version_follows = group.code == 9 && trim_blanks(group.value()) == "$ACADVER";
    if (!scanner.take(group.code, group.value())) break;
  }
  return scanner.marks;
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
  MarkScanner scanner;
  LineCursor lines(bytes);
  std::string_view code_line, value_line;
  while (lines.next(code_line) && lines.next(value_line)) {
    const char* digits_end;
    long code = parse_decimal(code_line.data(), code_line.data() + code_line.size(), LeadingSpace::kBlanks,
                              kCodeCap, &digits_end);
    if (digits_end == nullptr) {
      scanner.decide();
      break;
    }
    if (!scanner.take(static_cast<int>(code), value_line)) break;
  }
  if (lines.input_ends()) scanner.decide();
  return scanner.marks;
}

ReleaseMarks scan_binary_start(const unsigned char* data, std::size_t size, BinaryLayout& layout) {
  std::string acadver;
  layout = detect_binary_layout(data, size);
  if (layout == BinaryLayout::kUnknown) {
    ReleaseMarks marks;
    marks.decided = size >= kBinaryLayoutProbeSize;
    return marks;
  }
  if (has_two_byte_codes(layout)) {
    ReleaseMarks marks = scan_binary_groups(data, size, layout, acadver);
    marks.has_two_byte_codes = marks.decided = true;
    return marks;
  }
  ReleaseMarks marks = scan_binary_groups(data, size, BinaryLayout::kRelease10, acadver);
  if (marks.has_acadver) {
    layout = layout_for_version(layout, acadver);
    return marks;
  }
  marks = scan_binary_groups(data, size, BinaryLayout::kRelease13OneByteCodes, acadver);
  if (marks.has_subclass_marker) layout = BinaryLayout::kRelease13OneByteCodes;
  return marks;
}

}  // namespace travo
