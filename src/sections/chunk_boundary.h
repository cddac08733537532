// Where a stretch of the ENTITIES section translated on its own may start
// and stop: the one rule that the dispatcher, the chunks and the run share.
#ifndef TRAVO_SECTIONS_CHUNK_BOUNDARY_H_
#define TRAVO_SECTIONS_CHUNK_BOUNDARY_H_

#include "stream/input_source.h"
#include "stream/line.h"

namespace travo {

// True when the line is exactly "  0", the code line of an entity start.
bool is_group_zero_line(const Line& code_line);

// True when the bytes that follow in `file` begin with "VERTEX" or
// "SEQEND". A stretch neither starts nor stops before such an entity: it
// most often stands inside a polyline, where translation cannot start.
bool polyline_part_follows(InputSource& file);

// True when the reader stands just after a "  0" line (`code_line`) before
// which a stretch may start or stop: any entity but a polyline's parts.
// A rejected polyline open at that point rules it out as well; the caller
// knows that.
inline bool at_entity_start(const Line& code_line, InputSource& file) {
  return is_group_zero_line(code_line) && !polyline_part_follows(file);
}

}  // namespace travo

#endif  // TRAVO_SECTIONS_CHUNK_BOUNDARY_H_
