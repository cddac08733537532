// The TABLES section filter.
#include "sections/tables_filter.h"

#include <climits>

#include "stream/group_reader.h"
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
  int value_of = kNoGroup;  // code of the group whose value code_line holds
};

// Copies a removed table, whose "TABLE" line is in code_line, its group 2
// code line in value_line and its name in aux_line, to the non-compatible
// file up to its "ENDTAB" and the group code after it. A group 0 "ENDSEC"
// met first ends the table there and is left in code_line.
void move_removed_table(Cursor& cursor) {
  write_noncompatible(code_line);
  write_noncompatible(value_line);
  write_noncompatible(aux_line);
  for (;;) {
    int code = read_code(value_line);
    write_noncompatible(value_line);
    read_value(aux_line, code);
    if (code == 0 && begins_with(aux_line, "ENDSEC")) {
      code_line = aux_line;
      cursor.value_of = 0;
      cursor.pending = kNoGroup;
      return;
    }
    write_noncompatible(aux_line);
    if (code == 0 && begins_with(aux_line, "ENDTAB")) break;
  }
  cursor.pending = read_code(aux_line);
  write_noncompatible(aux_line);
  cursor.value_of = kNoGroup;
}

void advance(Cursor& cursor) {
  if (cursor.pending != kNoGroup) {
    read_value(code_line, cursor.pending);
    cursor.value_of = cursor.pending;
    cursor.pending = kNoGroup;
  } else {
    cursor.pending = read_code(code_line);
    cursor.value_of = kNoGroup;
  }
}

}  // namespace

void translate_tables() {
  write_noncompatible("  0\n");
  Cursor cursor;
  cursor.pending = read_code(code_line);
  for (;;) {
    // Only the values of group 0 open a table or end the section.
    bool group0_value = cursor.value_of == 0;
    if (group0_value && begins_with(code_line, "ENDSEC")) {
      create_file.write(code_line);
      return;
    }
    if (group0_value && begins_with(code_line, "TABLE")) {
      int name_code = read_code(value_line);
      read_value(aux_line, name_code);
      if (find_name(4, aux_line, REMOVED_TABLES.data()) >= 0) {
        move_removed_table(cursor);
        if (cursor.value_of == 0) continue;  // the section ended inside the table
      } else {
        create_file.write(code_line);
        create_file.write(value_line);
        create_file.write(aux_line);
        cursor.pending = kNoGroup;
      }
    } else {
      create_file.write(code_line);
    }
    advance(cursor);
  }
}

}  // namespace travo
