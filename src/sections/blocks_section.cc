// The BLOCKS section translator.
#include "sections/blocks_section.h"

#include "sections/entity_dispatcher.h"
#include "translation/entity_filter.h"
#include "translation/entity_output.h"
#include "translation/marker_scan.h"
#include "translation/tables.h"

namespace travo {
namespace {

// BLOCK and ENDBLK lose their handle and carry their Z as the elevation.
void write_block_marker(Translation& t, std::string_view type) {
  filter_entity(t, HandlerResult::kWriteCompatible, NO_CODES, HANDLE_CODES, Z_CODES, ELEVATION_CODES);
  write_buffer(t.create_file, t.compatible_buffer);
  t.counts->note_entity(type, EntityDestination::kCreate);
}

// A group 0 between blocks that opens no block, whose name is in
// value_line: kept whole in the non-compatible file.
void move_stray_entity(Translation& t) {
  if (t.counts->records()) {
    t.counts->note_entity(value_text(t.value_line), t.options.noncompatible_enabled
                                                        ? EntityDestination::kNoncompatible
                                                        : EntityDestination::kDropped);
  }
  move_entity_whole(t);
}

}  // namespace

void translate_blocks(Translation& t) {
  t.reader.read_code(t.code_line);
  for (;;) {
    scan_to_marker(t, "  0", false, false, -1);
    t.reader.read_string_value(t.value_line);
    if (begins_with(t.value_line, "ENDSEC")) break;
    if (begins_with(t.value_line, "BLOCK")) {
      write_block_marker(t, "BLOCK");
      translate_block_body(t);
      // A block that lacks its ENDBLK ends at the section's ENDSEC.
      if (begins_with(t.value_line, "ENDSEC")) break;
      write_block_marker(t, "ENDBLK");
    } else {
      move_stray_entity(t);
    }
  }
  t.create_file.write(t.code_line);
  t.create_file.write(t.value_line);
}

}  // namespace travo
