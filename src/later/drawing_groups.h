// Reads the groups of a drawing of a later release as the file holds them:
// ASCII lines in any layout, or binary groups.
#ifndef TRAVO_LATER_DRAWING_GROUPS_H_
#define TRAVO_LATER_DRAWING_GROUPS_H_

#include <cstdint>

#include "later/entity_record.h"
#include "stream/binary_group.h"
#include "stream/binary_layout.h"
#include "stream/input_source.h"
#include "stream/line.h"

namespace travo {

class DrawingGroups {
 public:
  // Reads `file`, positioned at the drawing's first group, as ASCII.
  explicit DrawingGroups(InputSource& file) : file_(file) {}
  // Reads the file from then on as binary groups of `layout` (not
  // kUnknown).
  void read_binary(BinaryLayout layout) { layout_ = layout; }
  DrawingGroups(const DrawingGroups&) = delete;
  DrawingGroups& operator=(const DrawingGroups&) = delete;

  // Reads the next group into `group`: its code, and its value line whole
  // without the line end, however long. Stops the run with "UNEXPECTED END
  // OF FILE" when the input ends before the group does, and with "INVALID
  // GROUP CODE" when a line that stands where a code stands holds no
  // number. Binary groups that do not decode stop the run with "INVALID
  // BINARY FORMAT" and a line that tells why.
  void read(Group& group);

  BinaryLayout layout() const { return layout_; }
  // Complete ASCII lines read so far, which the diagnostics count; set
  // where the reading goes on at another place of the drawing, after lines
  // that others read.
  std::uint64_t lines_read() const { return lines_read_; }
  void set_lines_read(std::uint64_t lines) { lines_read_ = lines; }

 private:
  int read_code();
  void read_value(std::string& value);
  // A value line that lies whole in the bytes held, before any Ctrl-Z, and
  // fits a line: taken into `value` straight from those bytes, as
  // read_value reads it through a line. False, having read nothing, for
  // any other line.
  bool take_held_value(std::string& value);
  void read_binary_group(Group& group);

  InputSource& file_;
  BinaryLayout layout_ = BinaryLayout::kUnknown;  // kUnknown: ASCII
  BinaryGroup binary_;
  Line line_;
  // Complete lines read so far, for the diagnostics.
  std::uint64_t lines_read_ = 0;
};

}  // namespace travo

#endif  // TRAVO_LATER_DRAWING_GROUPS_H_
