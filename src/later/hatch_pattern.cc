// HATCH pattern lines read group by group.
#include "later/hatch_pattern.h"

namespace travo {
namespace {

// Reads counted pattern lines, each with its counted dashes, into elements reused from call to
// call, so the dashes are cleared before new ones are appended; any mismatch ends the reading.
bool read_pattern_line(GroupCursor& cursor, PatternLine& line) {
  long dash_count = 0;
  if (!cursor.take_real(53, line.angle) || !cursor.take_real(43, line.base.x) ||
      !cursor.take_real(44, line.base.y) || !cursor.take_real(45, line.offset.x) ||
      !cursor.take_real(46, line.offset.y) || !cursor.take_integer(79, dash_count) || dash_count < 0) {
    return false;
  }
  line.dashes.clear();
  for (long i = 0; i < dash_count; ++i) {
    double dash = 0.0;
    if (!cursor.take_real(49, dash)) return false;
    line.dashes.push_back(dash);
  }
  return true;
}

}  // namespace

bool read_pattern_lines(GroupCursor& cursor, std::vector<PatternLine>& lines, std::size_t& count) {
  count = 0;
  long announced = 0;
  if (!cursor.take_integer(78, announced) || announced < 0) return false;
  for (long i = 0; i < announced; ++i) {
    // Grows only when the kept elements run out: with 3 kept and 5 announced, two are added.
    // Elements past the count still hold older lines.
    if (count == lines.size()) lines.emplace_back();
    if (!read_pattern_line(cursor, lines[count])) return false;
    ++count;
  }
  return true;
}

}  // namespace travo
