// Reading the groups of a later-release drawing.
#include "later/drawing_groups.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "stream/fatal_stop.h"
#include "stream/group_reader.h"
#include "stream/integer_text.h"
#include "stream/text_scan.h"

namespace travo {
namespace {

[[noreturn]] void end_of_file() { fatal_error(true, "UNEXPECTED END OF FILE"); }

bool is_piece(const Line& line) { return line.text[line.length - 1] != '\n'; }

}  // namespace

void DrawingGroups::read(Group& group) {
  if (layout_ != BinaryLayout::kUnknown) {
    read_binary_group(group);
    return;
  }
  group.code = read_code();
  read_value(group.value_to_change());
}

// A code line is read as today's reader reads it: an integer after blanks,
// whatever follows it.
int DrawingGroups::read_code() {
  // Straight from the bytes held, LF or CR LF ended.
  const std::size_t held = file_.text_held();
  const char* start = file_.cursor();
  int usual;
  if (held > 3 && GroupReader::usual_code_text(start, &usual)) {
    file_.skip(4);
    ++lines_read_;
    return usual;
  }
  if (held > 4 && start[3] == '\r' && start[4] == '\n') {
    const char text[4] = {start[0], start[1], start[2], '\n'};
    if (GroupReader::usual_code_text(text, &usual)) {
      file_.skip(5);
      ++lines_read_;
      return usual;
    }
  }
  if (!file_.read_text_line(line_)) end_of_file();
  // Nearly every code line is in the usual layout, read without the
  // general integer reader.
  if (line_.length == 4 && GroupReader::usual_code_text(line_.text, &usual)) {
    ++lines_read_;
    return usual;
  }
  bool piece = is_piece(line_);
  if (piece && static_cast<std::size_t>(line_.length) < kMaxLineChars) end_of_file();
  if (!piece) ++lines_read_;
  const char* digits_end;
  long code =
      parse_decimal(line_.text, line_.text + line_.length, LeadingSpace::kBlanks, kCodeCap, &digits_end);
  if (digits_end == nullptr || piece) {
    fatal_error(
        true, "INVALID GROUP CODE",
        "read " + printed_text(line_) + "as a group code on line " + std::to_string(lines_read_) + "\n");
  }
  return static_cast<int>(code);
}

// Decodes the group at the reading position, bringing more bytes into the
// buffer while the group does not end within those held.
void DrawingGroups::read_binary_group(Group& group) {
  for (;;) {
    std::size_t held = file_.held();
    std::ptrdiff_t taken =
        decode_binary_group(reinterpret_cast<const unsigned char*>(file_.cursor()), held, layout_, binary_);
    if (taken > 0) {
      file_.skip(static_cast<std::size_t>(taken));
      group.code = binary_.code;
      if (binary_.type == BinaryValueType::kReal && std::isnormal(binary_.real)) {
        group.set_shortest_real(binary_.real);
      } else {
        group.set_value(binary_.value());
        group.number = NAN;
      }
      return;
    }
    if (taken == kNotAGroup) {
      fatal_error(true, "INVALID BINARY FORMAT", binary_fault_diagnostic(binary_, layout_));
    }
    if (file_.peek(held + 1) <= held) end_of_file();
  }
}

bool DrawingGroups::take_held_value(std::string& value) {
  const std::size_t held = file_.text_held();
  if (held == 0) return false;
  const char* start = file_.cursor();
  // Most values end within sixteen bytes; the buffer has them readable.
  const unsigned mask = newline_mask(start);
  const char* newline = nullptr;
  if (mask != 0) {
    newline = start + __builtin_ctz(mask);
  } else {
    newline = static_cast<const char*>(std::memchr(start, '\n', std::min(held, kMaxLineChars + 1)));
  }
  if (newline == nullptr || static_cast<std::size_t>(newline - start) >= held) return false;
  const std::size_t taken = static_cast<std::size_t>(newline - start) + 1;
  std::size_t kept = taken - 1;
  if (kept > 0 && start[kept - 1] == '\r') --kept;  // CR LF reads as one newline
  if (kept + 1 > kMaxLineChars) return false;
  value.assign(start, kept);
  file_.skip(taken);
  ++lines_read_;
  return true;
}

void DrawingGroups::read_value(std::string& value) {
  if (take_held_value(value)) return;
  value.clear();
  for (;;) {
    if (!file_.read_text_line(line_)) {
      if (!value.empty()) return;  // the last line of the file, without a line end
      end_of_file();
    }
    if (!is_piece(line_)) {
      value.append(line_.text, static_cast<std::size_t>(line_.length - 1));
      ++lines_read_;
      return;
    }
    value.append(line_.text, static_cast<std::size_t>(line_.length));
  }
}

}  // namespace travo
