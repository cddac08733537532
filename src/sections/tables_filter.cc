// The TABLES section filter.
#include "sections/tables_filter.h"

#include <climits>

#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// No group. Not -1, which a drawing may use as a group code; the reader
// never yields a code this low.
constexpr int kNoGroup = INT_MIN;

// Where the current line of the main loop came from.
struct Cursor {
  int pending = kNoGroup;   // code of the group whose value is still unread
  int value_of = kNoGroup;  // code of the group whose value t.code_line holds
  // The non-compatible file receives whole groups only. Otherwise its frame
  // holds the group-0 code line of the next table (or of the ENDSEC) ahead
  // of it. A produced text needs whole groups: the groups it marks as taken
  // out reach the file wherever the reader meets them.
  bool whole_groups = false;
};

// Copies a removed table, whose "TABLE" line is in t.code_line, its group 2
// code line in t.value_line and its name in t.aux_line, to the non-compatible
// file up to its "ENDTAB" and the group code after it. A group 0 "ENDSEC"
// met first ends the table there and is left in t.code_line.
void move_removed_table(Translation& t, Cursor& cursor) {
  t.counts->note_removed_table(value_text(t.aux_line));
  if (cursor.whole_groups) write_noncompatible(t, "  0\n");
  write_noncompatible(t, t.code_line);
  write_noncompatible(t, t.value_line);
  write_noncompatible(t, t.aux_line);
  for (;;) {
    int code = t.reader.read_code(t.value_line);
    if (!cursor.whole_groups) write_noncompatible(t, t.value_line);
    t.reader.read_value(t.aux_line, code);
    bool section_end = code == 0 && begins_with(t.aux_line, "ENDSEC");
    if (cursor.whole_groups && !section_end) write_noncompatible(t, t.value_line);
    if (section_end) {
      t.code_line = t.aux_line;
      cursor.value_of = 0;
      cursor.pending = kNoGroup;
      return;
    }
    write_noncompatible(t, t.aux_line);
    if (code == 0 && begins_with(t.aux_line, "ENDTAB")) break;
  }
  cursor.pending = t.reader.read_code(t.aux_line);
  if (!cursor.whole_groups) write_noncompatible(t, t.aux_line);
  cursor.value_of = kNoGroup;
}

void advance(Translation& t, Cursor& cursor) {
  if (cursor.pending != kNoGroup) {
    t.reader.read_value(t.code_line, cursor.pending);
    cursor.value_of = cursor.pending;
    cursor.pending = kNoGroup;
  } else {
    cursor.pending = t.reader.read_code(t.code_line);
    cursor.value_of = kNoGroup;
  }
}

}  // namespace

void translate_tables(Translation& t) {
  Cursor cursor;
  cursor.whole_groups = t.reader.translate_file.is_produced();
  if (!cursor.whole_groups) write_noncompatible(t, "  0\n");
  cursor.pending = t.reader.read_code(t.code_line);
  for (;;) {
    // Only the values of group 0 open a table or end the section.
    bool group0_value = cursor.value_of == 0;
    if (group0_value && begins_with(t.code_line, "ENDSEC")) {
      if (cursor.whole_groups) write_noncompatible(t, "  0\n");
      t.create_file.write(t.code_line);
      return;
    }
    if (group0_value && begins_with(t.code_line, "TABLE")) {
      int name_code = t.reader.read_code(t.value_line);
      t.reader.read_value(t.aux_line, name_code);
      if (find_name(4, t.aux_line, REMOVED_TABLES.data()) >= 0) {
        move_removed_table(t, cursor);
        if (cursor.value_of == 0) continue;  // the section ended inside the table
      } else {
        t.create_file.write(t.code_line);
        t.create_file.write(t.value_line);
        t.create_file.write(t.aux_line);
        cursor.pending = kNoGroup;
      }
    } else {
      t.create_file.write(t.code_line);
    }
    advance(t, cursor);
  }
}

}  // namespace travo
