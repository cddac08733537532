// The HEADER section filter.
#include "sections/header_filter.h"

#include "translation/options.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// Copies a stripped variable's groups to the non-compatible file up to the
// next group 9 or 0 (or an "ENDSEC" line), which is left in code_line.
int move_stripped_variable() {
  write_noncompatible(aux_line);
  write_noncompatible(code_line);
  for (;;) {
    int code = read_code(code_line);
    if (code == 9 || code == 0 || begins_with(code_line, "ENDSEC")) return code;
    write_noncompatible(code_line);
    read_value(code_line, code);
    write_noncompatible(code_line);
  }
}

}  // namespace

void translate_header() {
  bool view_direction = false;
  bool pending = false;
  bool closed_by_group0 = false;
  int code = 0;
  for (;;) {
    if (!pending) code = read_code(code_line);
    pending = false;
    closed_by_group0 = false;
    if (code >= 30 && code <= 37 && !view_direction) {
      read_real_value(code_line);  // a header point's Z reaches neither file
    } else if (code == 9) {
      aux_line = code_line;
      read_string_value(code_line);
      view_direction = begins_with(code_line, "$VIEWDIR");
      if (find_name(options.header_strip_count, code_line, HEADER_VARIABLES.data()) >= 0) {
        code = move_stripped_variable();
        pending = true;
      } else {
        create_file.write(aux_line);
        create_file.write(code_line);
      }
    } else {
      create_file.write(code_line);
      read_value(code_line, code);
      create_file.write(code_line);
      closed_by_group0 = code == 0;
    }
    if (begins_with(code_line, "ENDSEC")) break;
  }
  if (!closed_by_group0) {
    create_file.write("  0\n");
    create_file.write(code_line);
  }
}

}  // namespace travo
