// The HEADER section filter.
#include "sections/header_filter.h"

#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// Copies a stripped variable's groups to the non-compatible file up to the
// next group 9 or 0 (or an "ENDSEC" line), which is left in t.code_line.
int move_stripped_variable(Translation& t) {
  t.counts->note_removed_header_variable(value_text(t.code_line));
  write_noncompatible(t, t.aux_line);
  write_noncompatible(t, t.code_line);
  for (;;) {
    int code = t.reader.read_code(t.code_line);
    // Only the code line of the stopping group has been read; its value is still in the reader, so
    // the caller must handle this code before reading on.
    if (code == 9 || code == 0 || begins_with(t.code_line, "ENDSEC")) return code;
    write_noncompatible(t, t.code_line);
    t.reader.read_value(t.code_line, code);
    write_noncompatible(t, t.code_line);
  }
}

}  // namespace

void translate_header(Translation& t) {
  bool view_direction = false;
  bool release_variable = false;
  bool pending = false;
  bool closed_by_group0 = false;
  int code = 0;
  for (;;) {
    // After a stripped variable the next code is already in hand; another read would take that
    // group's value for a code.
    if (!pending) code = t.reader.read_code(t.code_line);
    pending = false;
    closed_by_group0 = false;
    // Of a point's groups 10, 20 and 30, the first two are copied by the last branch and 30 is
    // dropped here.
    if (code >= 30 && code <= 37 && !view_direction) {
      t.reader.read_real_value(t.code_line);  // a header point's Z reaches neither file
    } else if (code == 9) {
      t.aux_line = t.code_line;
      t.reader.read_string_value(t.code_line);
      view_direction = begins_with(t.code_line, "$VIEWDIR");
      // The newline makes this match the whole name, not a prefix.
      release_variable = begins_with(t.code_line, "$ACADVER\n");
      if (find_name(t.options.header_strip_count, t.code_line, HEADER_VARIABLES.data()) >= 0) {
        code = move_stripped_variable(t);
        pending = true;
      } else {
        t.create_file.write(t.aux_line);
        t.create_file.write(t.code_line);
      }
    } else {
      t.create_file.write(t.code_line);
      t.reader.read_value(t.code_line, code);
      t.create_file.write(t.code_line);
      if (release_variable && code == 1) t.counts->note_input(value_text(t.code_line));
      closed_by_group0 = code == 0;
    }
    if (begins_with(t.code_line, "ENDSEC")) break;
  }
  // A group 0 ENDSEC was copied above with its code line; one met where a group code stands has
  // none, so it is supplied here.
  if (!closed_by_group0) {
    t.create_file.write("  0\n");
    t.create_file.write(t.code_line);
  }
}

}  // namespace travo
