// Reading an entity group by group, up to the group 0 that starts the next
// entity: the loop every entity translator runs.
#ifndef TRAVO_TRANSLATION_ENTITY_GROUPS_H_
#define TRAVO_TRANSLATION_ENTITY_GROUPS_H_

#include <cstring>

#include "stream/integer_text.h"
#include "translation/translation.h"

namespace travo {

// Reads the next group of the entity being read, its code line into
// code_line and its value into value_line, sets `code` and returns true.
// At the group 0 that starts the next entity it returns false, with that
// entity's "  0" line in code_line and its value unread.
inline bool read_entity_group(Translation& t, int& code) {
  code = t.reader.read_code(t.code_line);
  if (code == 0) return false;
  t.reader.read_value(t.value_line, code);
  return true;
}

// Sets `line` to `code` in three columns and a newline, as the usual code
// line layout has it: codes 0 to 999 from the table of such lines.
inline void set_code_line(Line& line, int code) {
  if (code < 0 || code > 999) {
    set_integer_line(line, code, 3);
    return;
  }
  std::memcpy(line.text, kSmallIntegerLines.text[code], sizeof kSmallIntegerLines.text[code]);
  line.length = 4;
}

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_GROUPS_H_
