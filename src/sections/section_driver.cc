// Section frames of both output files and the dispatch of section bodies.
#include "sections/section_driver.h"

#include "run/console.h"
#include "sections/blocks_section.h"
#include "sections/entity_dispatcher.h"
#include "sections/header_filter.h"
#include "sections/tables_filter.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

enum SectionIndex { kHeader = 0, kTables = 1, kBlocks = 2, kEntities = 3 };

// The frame lines of the section being opened, held until its name shows
// whether the CREATE file receives them.
struct PendingFrame {
  Line group0, section, group2;
};

// A section of another name is moved whole to the non-compatible file in a
// frame of its own; the CREATE file receives nothing of it.
void move_unknown_section() {
  write_noncompatible("  0\nSECTION\n  2\n");
  write_noncompatible(code_line);
  for (;;) {
    int code = read_code(code_line);
    write_noncompatible(code_line);
    read_value(code_line, code);
    write_noncompatible(code_line);
    if (code == 0 && begins_with(code_line, "ENDSEC")) return;
  }
}

void translate_body(int index) {
  static constexpr const char* kStatus[] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};
  show_status(kStatus[index]);
  switch (index) {
    case kHeader: translate_header(); break;
    case kTables: translate_tables(); break;
    case kBlocks: translate_blocks(); break;
    case kEntities: translate_entities(false); break;
  }
}

}  // namespace

void translate_sections() {
  PendingFrame frame;
  for (;;) {
    scan_to_marker("  0", true, false, -1);
    frame.group0 = code_line;
    read_string_value(code_line);
    if (begins_with(code_line, "EOF")) break;
    scan_to_marker("SECTION", false, false, 0);
    frame.section = code_line;
    scan_to_marker("  2", true, false, -1);
    frame.group2 = code_line;
    read_string_value(code_line);
    int index = find_name(4, code_line, SECTION_NAMES.data());
    if (index < 0) {
      move_unknown_section();
      continue;
    }
    create_file.write(frame.group0);
    create_file.write(frame.section);
    create_file.write(frame.group2);
    write_noncompatible("  0\nSECTION\n  2\n");
    write_noncompatible(code_line);
    create_file.write(code_line);
    translate_body(index);
    if (index != kTables) write_noncompatible("  0\n");
    write_noncompatible("ENDSEC\n");
  }
  show_status("EOF");
  create_file.write(frame.group0);
  create_file.write(code_line);
  write_noncompatible("  0\nEOF\n");
}

}  // namespace travo
