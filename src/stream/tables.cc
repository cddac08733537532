// The entity-name table in force and the table lookups.
#include "stream/tables.h"

namespace travo {

std::array<std::string_view, kEntityNameCount> ENTITY_NAMES = DEFAULT_ENTITY_NAMES;

void reset_tables() { ENTITY_NAMES = DEFAULT_ENTITY_NAMES; }

int find_name(int count, std::string_view line, const std::string_view* table) {
  for (int i = 0; i < count; ++i) {
    if (begins_with(line, table[i])) return i;
  }
  return -1;
}

int code_in_list(const CodeList& list, int code) {
  for (int slot = 0; slot < 8; ++slot) {
    if (list[slot] == code) return slot + 1;
  }
  return 0;
}

}  // namespace travo
