// Reads the groups of a drawing of a later release as the file holds them:
// ASCII lines in any layout, or binary groups.
#ifndef TRAVO_LATER_DRAWING_GROUPS_H_
#define TRAVO_LATER_DRAWING_GROUPS_H_

#include <cstdint>

#include "later/entity_record.h"
#include "stream/input_source.h"
#include "stream/line.h"

namespace travo {

class DrawingGroups {
 public:
  // Reads `file`, positioned at the drawing's first group.
  explicit DrawingGroups(InputSource& file) : file_(file) {}
  DrawingGroups(const DrawingGroups&) = delete;
  DrawingGroups& operator=(const DrawingGroups&) = delete;

  // Reads the next group into `group`: its code, and its value line whole
  // without the line end, however long. Stops the run with "UNEXPECTED END
  // OF FILE" when the input ends before the group does, and with "INVALID
  // GROUP CODE" when a line that stands where a code stands holds no
  // number.
  void read(Group& group);

 private:
  int read_code();
  void read_value(std::string& value);

  InputSource& file_;
  Line line_;
  // Complete lines read so far, for the diagnostics.
  std::uint64_t lines_read_ = 0;
};

}  // namespace travo

#endif  // TRAVO_LATER_DRAWING_GROUPS_H_
