// Section frames of both output files and the dispatch of section bodies.
#include "sections/section_driver.h"

#include "later/later_front_end.h"
#include "sections/blocks_section.h"
#include "sections/entity_dispatcher.h"
#include "sections/header_filter.h"
#include "sections/later_stretch_translation.h"
#include "sections/parallel_entities.h"
#include "sections/tables_filter.h"
#include "translation/entity_output.h"
#include "translation/marker_scan.h"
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
void move_unknown_section(Translation& t) {
  t.counts->note_removed_section(value_text(t.code_line));
  write_noncompatible(t, "  0\nSECTION\n  2\n");
  write_noncompatible(t, t.code_line);
  for (;;) {
    int code = t.reader.read_code(t.code_line);
    write_noncompatible(t, t.code_line);
    t.reader.read_value(t.code_line, code);
    write_noncompatible(t, t.code_line);
    if (code == 0 && begins_with(t.code_line, "ENDSEC")) return;
  }
}

// The ENTITIES section, entered with its name line read: shared out among
// threads when that is worth it, else translated by the run alone, also
// from wherever the threads leave it to the run. A produced text is read
// forward only, by the run: its threads would read the file at offsets.
void translate_entities_section(Translation& t, const ParallelSettings& parallel) {
  t.reader.read_code(t.code_line);
  if (!t.reader.translate_file.is_produced() && translate_entities_in_parallel(t, parallel)) return;
  translate_entities(t);
}

void translate_body(Translation& t, const ParallelSettings& parallel, int index) {
  static constexpr const char* kStatus[] = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};
  t.status.show_status(kStatus[index]);
  switch (index) {
    case kHeader: translate_header(t); break;
    case kTables: translate_tables(t); break;
    case kBlocks: translate_blocks(t); break;
    case kEntities: translate_entities_section(t, parallel); break;
  }
}

// The threads that walk and translate stretches of a later drawing's
// ENTITIES section: `worker_count`, as many as those of a Release 10
// drawing, and none where a diverted group 0 would take the entity starts
// out of the text.
LaterEntityThreads later_entity_threads(const Translation& t, const ParallelSettings& parallel,
                                        int worker_count) {
  LaterEntityThreads threads;
  threads.threads = t.options.filtered_code == 0 ? 0 : worker_count;
  threads.chunk_bytes = parallel.chunk_bytes;
  threads.least_bytes = parallel.least_bytes;
  const Options& options = t.options;
  const bool final_entities = parallel.final_entities && final_entities_allowed(options);
  threads.make_translator = [&options, final_entities] {
    return std::make_unique<LaterStretchTranslation>(options, final_entities);
  };
  return threads;
}

}  // namespace

void translate_sections(Translation& t, const ParallelSettings& parallel) {
  // The processors the run may use, counted once. Where there is more
  // than one, there are threads, and the walk over a drawing of a later
  // release takes a processor of its own or shares its entities out.
  const int worker_count = worker_threads(parallel);
  LaterEntityThreads entity_threads = later_entity_threads(t, parallel, worker_count);
  FinalEntities* final_entities =
      parallel.final_entities && final_entities_allowed(t.options) ? &t.final_entities : nullptr;
  read_later_drawing(t.reader, *t.counts, t.options.chord_tolerance, worker_count > 0, &entity_threads,
                     &t.translated_ahead, final_entities);
  PendingFrame frame;
  for (;;) {
    scan_to_marker(t, "  0", true, false, -1);
    frame.group0 = t.code_line;
    t.reader.read_string_value(t.code_line);
    if (begins_with(t.code_line, "EOF")) break;
    scan_to_marker(t, "SECTION", false, false, 0);
    frame.section = t.code_line;
    t.section_found = true;
    scan_to_marker(t, "  2", true, false, -1);
    frame.group2 = t.code_line;
    t.reader.read_string_value(t.code_line);
    int index = find_name(4, t.code_line, SECTION_NAMES.data());
    if (index < 0) {
      move_unknown_section(t);
      continue;
    }
    t.create_file.write(frame.group0);
    t.create_file.write(frame.section);
    t.create_file.write(frame.group2);
    write_noncompatible(t, "  0\nSECTION\n  2\n");
    write_noncompatible(t, t.code_line);
    t.create_file.write(t.code_line);
    translate_body(t, parallel, index);
    if (index != kTables) write_noncompatible(t, "  0\n");
    write_noncompatible(t, "ENDSEC\n");
  }
  t.status.show_status("EOF");
  t.create_file.write(frame.group0);
  t.create_file.write(t.code_line);
  write_noncompatible(t, "  0\nEOF\n");
}

}  // namespace travo
