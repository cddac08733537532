// Removal of the later releases' groups from a unit.
#include "later/release10_groups.h"

#include <algorithm>
#include <string_view>

namespace travo {
namespace {

// Removing groups in place and copying the ones that stay both run on one filter, so they agree on
// what a Release 10 drawing keeps. The filter passes over the first group, which each caller keeps
// itself, and hands on the indices of the others that stay in rising order. Removal depends on
// that order to pack the kept groups at the front.
bool opens_group_list(const Group& group) { return group.code == 102 && group.value().starts_with('{'); }
bool closes_group_list(const Group& group) { return group.code == 102 && group.value().starts_with('}'); }

bool is_listed(int code, std::initializer_list<int> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Calls `keep` with the index of each group after the first that a
// Release 10 drawing has, in order.
template <typename Keep>
void for_release10_groups(const EntityRecord& record, std::initializer_list<int> also, Keep keep) {
  int depth = 0;
  for (std::size_t i = 1; i < record.size(); ++i) {
    const Group& group = record[i];
    if (opens_group_list(group)) {
      ++depth;
      continue;
    }
    if (closes_group_list(group)) {
      // A "}" with no list open leaves the depth at 0, so the groups after it still count.
      if (depth > 0) --depth;
      continue;
    }
    if (depth > 0 || !is_release10_code(group.code) || is_listed(group.code, also)) continue;
    keep(i);
  }
}

}  // namespace

void remove_later_groups(EntityRecord& record, std::initializer_list<int> also) {
  std::size_t kept = 1;
  for_release10_groups(record, also, [&](std::size_t i) {
    // `kept` never passes `i`, so the swap only sends a dropped group back: of codes 0, 330, 8,
    // the 8 moves to index 1 and truncate(2) cuts the 330.
    if (kept != i) std::swap(record[kept], record[i]);
    ++kept;
  });
  record.truncate(kept);
}

void copy_release10_groups(const EntityRecord& record, EntityRecord& copy, std::initializer_list<int> also) {
  // `copy` must not be `record` itself, which would be emptied before it is read.
  copy.clear();
  if (record.empty()) return;
  copy.add(record[0].code, record[0].value());
  for_release10_groups(record, also, [&](std::size_t i) { copy.add(record[i].code, record[i].value()); });
}

}  // namespace travo
