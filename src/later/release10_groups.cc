// Removal of the later releases' groups from a unit.
#include "later/release10_groups.h"

#include <algorithm>
#include <string_view>

namespace travo {
namespace {

bool opens_group_list(const Group& group) { return group.code == 102 && group.value.starts_with('{'); }
bool closes_group_list(const Group& group) { return group.code == 102 && group.value.starts_with('}'); }

bool is_listed(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

void remove_later_groups(EntityRecord& record, std::initializer_list<int> also) {
  std::size_t kept = 1;
  int depth = 0;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const Group& group = record[i];
    if (opens_group_list(group)) {
      ++depth;
      continue;
    }
    if (closes_group_list(group)) {
      if (depth > 0) --depth;
      continue;
    }
    if (depth > 0 || !is_release10_code(group.code) || is_listed(group.code, also)) continue;
    if (kept != i) std::swap(record[kept], record[i]);
    ++kept;
  }
  record.truncate(kept);
}

}  // namespace travo
