// The spline-fit reduction.
#include "geometry/spline_reduction.h"

#include "geometry/polyline_translation.h"
#include "translation/entity_filter.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// Reads one VERTEX into compatible_buffer, every group kept and group 30
// written as 38; returns its flags.
int read_frame_vertex() {
  begin_entity();
  int flags = 0;
  for (;;) {
    int code = read_code(code_line);
    if (code == 0) return flags;
    if (code == 70) {
      flags = read_int_value(value_line);
    } else {
      read_value(value_line, code);
    }
    if (code == 30) code_line.assign(" 38\n");
    append_to_buffer(compatible_buffer, code_line);
    append_to_buffer(compatible_buffer, value_line);
  }
}

}  // namespace

void reduce_spline_polyline() {
  write_buffer(create_file, compatible_buffer);
  for (;;) {
    read_string_value(value_line);
    int index = find_name(kEntityNameCount, value_line, ENTITY_NAMES.data());
    if (index == kSeqend) break;
    if (index == kVertex) {
      if (read_frame_vertex() & kVertexControlPoint) write_buffer(create_file, compatible_buffer);
    } else {
      // Any other entity inside the polyline is kept whole in the
      // non-compatible file, read group by group so the vertices stay in step.
      move_entity_whole();
    }
  }
  if (filter_entity(1, NO_CODES, HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES) == 1) {
    write_buffer(create_file, compatible_buffer);
  }
}

}  // namespace travo
