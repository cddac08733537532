// The pattern definition lines of a HATCH, read from their groups.
#ifndef TRAVO_LATER_HATCH_PATTERN_H_
#define TRAVO_LATER_HATCH_PATTERN_H_

#include <cstddef>
#include <vector>

#include "geometry/pattern_lines.h"
#include "later/group_cursor.h"

namespace travo {

// Reads the pattern lines that begin at `cursor`, on group 78 (their
// number): for each, 53 angle, 43/44 base point, 45/46 offset, 79 number of
// dashes and the dashes (49), as the drawing holds them, already scaled and
// turned. `lines` keeps its elements, and their dash storage, from call to
// call: its first `count` are the lines read. Leaves the cursor past the
// last line. Returns false when the groups are not the lines that their
// counts announce or a value is not finite.
bool read_pattern_lines(GroupCursor& cursor, std::vector<PatternLine>& lines, std::size_t& count);

}  // namespace travo

#endif  // TRAVO_LATER_HATCH_PATTERN_H_
