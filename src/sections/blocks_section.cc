// The BLOCKS section translator.
#include "sections/blocks_section.h"

#include "sections/entity_dispatcher.h"
#include "translation/entity_filter.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// BLOCK and ENDBLK lose their handle and carry their Z as the elevation.
void write_block_marker() {
  filter_entity(1, NO_CODES, HANDLE_CODES, Z_CODES, ELEVATION_CODES);
  write_buffer(create_file, compatible_buffer);
}

}  // namespace

void translate_blocks() {
  read_code(code_line);
  for (;;) {
    scan_to_marker("  0", false, false, -1);
    read_string_value(value_line);
    if (begins_with(value_line, "ENDSEC")) break;
    if (begins_with(value_line, "BLOCK")) {
      write_block_marker();
      translate_entities(true);
      // A block that lacks its ENDBLK ends at the section's ENDSEC.
      if (begins_with(value_line, "ENDSEC")) break;
      write_block_marker();
    } else {
      // A group 0 between blocks that opens no block: kept whole in the
      // non-compatible file.
      move_entity_whole();
    }
  }
  create_file.write(code_line);
  create_file.write(value_line);
}

}  // namespace travo
