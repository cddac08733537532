// Which groups of a later-release unit a Release 10 drawing has: the rest
// is the bookkeeping of the later releases, removed from the units kept.
#ifndef TRAVO_LATER_RELEASE10_GROUPS_H_
#define TRAVO_LATER_RELEASE10_GROUPS_H_

#include <initializer_list>

#include "later/entity_record.h"

namespace travo {

// True for the codes a Release 10 drawing uses: 0 to 79, 210 to 239 and
// the 999 comment. Every other code (90 to 99 counts and flags, 100
// subclass markers, 102 groups, 105 and 110 to 369 handles, owners and
// settings, 370 and up: lineweights, colours, extended data) belongs to
// later releases.
constexpr bool is_release10_code(int code) {
  return (code >= 0 && code <= 79) || (code >= 210 && code <= 239) || code == 999;
}

// Removes from `record` every group whose code a Release 10 drawing does
// not use, the groups between a group 102 that opens with "{" and the
// group 102 that closes it, and every group whose code is in `also`. The
// first group (the unit's own 0 or 9 group) always stays.
void remove_later_groups(EntityRecord& record, std::initializer_list<int> also = {});

// Makes `copy` what `record` is once remove_later_groups(record, also) has
// run, copying only the groups that stay.
void copy_release10_groups(const EntityRecord& record, EntityRecord& copy,
                           std::initializer_list<int> also = {});

}  // namespace travo

#endif  // TRAVO_LATER_RELEASE10_GROUPS_H_
