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
void write_block_marker(Translation& t) {
  filter_entity(t, HandlerResult::kWriteCompatible, NO_CODES, HANDLE_CODES, Z_CODES, ELEVATION_CODES);
  write_buffer(t.create_file, t.compatible_buffer);
}

}  // namespace

void translate_blocks(Translation& t) {
  t.reader.read_code(t.code_line);
  for (;;) {
    scan_to_marker(t, "  0", false, false, -1);
    t.reader.read_string_value(t.value_line);
    if (begins_with(t.value_line, "ENDSEC")) break;
    if (begins_with(t.value_line, "BLOCK")) {
      write_block_marker(t);
      translate_block_body(t);
      // A block that lacks its ENDBLK ends at the section's ENDSEC.
      if (begins_with(t.value_line, "ENDSEC")) break;
      write_block_marker(t);
    } else {
      // A group 0 between blocks that opens no block: kept whole in the
      // non-compatible file.
      move_entity_whole(t);
    }
  }
  t.create_file.write(t.code_line);
  t.create_file.write(t.value_line);
}

}  // namespace travo
