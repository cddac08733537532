// The table lookups.
#include "translation/tables.h"

namespace travo {

int find_name(int count, std::string_view line, const std::string_view* table) {
  for (int i = 0; i < count; ++i) {
    if (begins_with(line, table[i])) return i;
  }
  return -1;
}

}  // namespace travo
