// Reading an entity group by group, up to the group 0 that starts the next
// entity: the loop every entity translator runs.
#ifndef TRAVO_TRANSLATION_ENTITY_GROUPS_H_
#define TRAVO_TRANSLATION_ENTITY_GROUPS_H_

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

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_GROUPS_H_
