// Where a stretch of a later drawing's ENTITIES section may start, as far
// as the bytes alone can tell.
#ifndef TRAVO_LATER_STRETCH_START_H_
#define TRAVO_LATER_STRETCH_START_H_

#include <cstdint>
#include <string_view>

#include "stream/binary_layout.h"
#include "stream/input_source.h"

namespace travo {

// True for the name of an entity that may open a stretch: upper-case
// letters, digits and '_', with a letter, and not VERTEX, SEQEND or ATTRIB,
// which most often stand inside a sequence.
bool may_open_stretch(std::string_view name);

// Finds the first group 0 that starts after `hint` and not past `limit`,
// with a name that may_open_stretch, reading on from where `file` stands
// (ASCII: a line that is "0" between blanks, then the name's line; binary
// of `layout`: the code 0 in its width, then the name and its NUL). The
// first ASCII line read may be a piece of a line and is never taken.
// Leaves `file` at the group and sets `start` to its offset.
bool find_stretch_start(InputSource& file, BinaryLayout layout, std::uint64_t hint, std::uint64_t limit,
                        std::uint64_t& start);

}  // namespace travo

#endif  // TRAVO_LATER_STRETCH_START_H_
