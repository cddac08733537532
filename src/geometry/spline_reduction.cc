// The spline-fit reduction.
#include "geometry/spline_reduction.h"

#include "geometry/polyline_translation.h"
#include "stream/integer_text.h"
#include "translation/entity_filter.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// Reads one VERTEX into t.compatible_buffer, every group kept and group 30
// written as 38; returns its flags.
int read_frame_vertex(Translation& t) {
  begin_entity(t);
  int flags = 0;
  int code;
  while (read_entity_group(t, code)) {
    if (code == 70) flags = integer_value(t.value_line);
    if (code == 30) t.code_line.assign(" 38\n");
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, t.value_line);
  }
  return flags;
}

}  // namespace

void reduce_spline_polyline(Translation& t) {
  write_buffer(t.create_file, t.compatible_buffer);
  for (;;) {
    t.reader.read_string_value(t.value_line);
    int index = find_name(kEntityNameCount, t.value_line, t.options.entity_names.data());
    if (index == kSeqend) break;
    if (index == kVertex) {
      if (read_frame_vertex(t) & kVertexControlPoint) write_buffer(t.create_file, t.compatible_buffer);
    } else {
      // Any other entity inside the polyline is kept whole in the
      // non-compatible file, read group by group so the vertices stay in step.
      move_entity_whole(t);
    }
  }
  if (filter_entity(t, HandlerResult::kWriteCompatible, NO_CODES, HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES) ==
      HandlerResult::kWriteCompatible) {
    write_buffer(t.create_file, t.compatible_buffer);
  }
}

}  // namespace travo
