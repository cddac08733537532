// The table lookups.
#include "translation/tables.h"

namespace travo {

// Finds names by prefix: find_name scans in table order, and the NameIndex constructor groups
// entries by first byte so that its search can skip the rest.
int find_name(int count, std::string_view line, const std::string_view* table) {
  for (int i = 0; i < count; ++i) {
    if (begins_with(line, table[i])) return i;
  }
  return -1;
}

NameIndex::NameIndex(int count, const std::string_view* table) : count_(count), table_(table) {
  for (int i = 0; i < count; ++i) {
    const std::uint32_t bit = std::uint32_t{1} << i;
    if (table[i].empty()) {
      // An empty entry is a prefix of any line.
      for (std::uint32_t& entries : by_first_) entries |= bit;
    } else {
      by_first_[static_cast<unsigned char>(table[i][0])] |= bit;
    }
  }
}

}  // namespace travo
