// The generic entity translator, driven by four group-code lists.
#ifndef TRAVO_TRANSLATION_ENTITY_FILTER_H_
#define TRAVO_TRANSLATION_ENTITY_FILTER_H_

#include <cstdint>

#include "stream/binary_run.h"
#include "translation/handler_result.h"
#include "translation/tables.h"
#include "translation/translation.h"

namespace travo {

// The lists that decide what becomes of each group of an entity.
struct GroupLists {
  const CodeList* reject;
  const CodeList* drop;
  const CodeList* renumber_from;
  const CodeList* renumber_to;
};

// The codes 0 to 63 that none of an entity's lists holds: the groups that
// filter_group would pass unchanged, without looking at the lists; and the
// codes 0 to 63 that the `drop` list holds. Where the lists are fixed both
// are worked out once, as constants.
class UnlistedCodes {
 public:
  constexpr explicit UnlistedCodes(const GroupLists& lists) {
    for (const CodeList* list : {lists.reject, lists.drop, lists.renumber_from}) {
      for (int slot = 0; slot < 8 && (*list)[slot] != 0; ++slot) {
        int code = (*list)[slot];
        if (code >= 0 && code < 64) listed_ |= std::uint64_t{1} << code;
      }
    }
    for (int slot = 0; slot < 8 && (*lists.drop)[slot] != 0; ++slot) {
      int code = (*lists.drop)[slot];
      if (code >= 0 && code < 64) dropped_ |= std::uint64_t{1} << code;
    }
  }
  constexpr bool holds(int code) const { return code >= 0 && code < 64 && ((listed_ >> code) & 1) == 0; }
  // True when the `drop` list holds `code`, as code_in_list finds it; the
  // codes from 64 on are looked up in `drop`.
  bool drops(int code, const CodeList& drop) const {
    if (code >= 0 && code < 64) return ((dropped_ >> code) & 1) != 0;
    return code_in_list(drop, code) != 0;
  }

 private:
  std::uint64_t listed_ = 0;
  std::uint64_t dropped_ = 0;
};

// What filter_group does with each code, for read_binary_run: codes the
// lists drop, renumber (as their first slot does) or reject.
BinaryRunCodes binary_run_codes(const GroupLists& lists);

// In binary input, the groups from here that filter_group would pass,
// renumber or leave out (those `codes` takes), appended to
// compatible_buffer as read_binary_run writes them, up to 1 KiB at a time.
void append_binary_run(Translation& t, const BinaryRunCodes& codes);

// Decides the group whose code line and value are in code_line and
// value_line, in this fixed order: a code 210 to 239 is left out (and under
// /UCS makes the entity not compatible), a `drop` code is left out, a
// `renumber_from` code is rewritten as the same slot of `renumber_to` (and
// not rejected), a `reject` code makes the entity not compatible. While the
// entity is compatible the group is appended to compatible_buffer. Returns
// the new `keep`.
HandlerResult filter_group(Translation& t, int code, HandlerResult keep, const GroupLists& lists);

// True when a group can make an entity that is compatible so far not
// compatible: a code in `reject_codes`, or a group 210 to 239 under /UCS.
inline bool can_turn_noncompatible(const Translation& t, const CodeList& reject_codes) {
  return reject_codes[0] != 0 || t.options.strict_ucs;
}

// Reads the rest of the entity whose "  0" line is in code_line and whose
// name line is in value_line, up to the group 0 that starts the next entity
// (left in code_line, its value unread). Fills noncompatible_buffer with the
// entity as read and compatible_buffer with the entity as the target release
// may see it: groups 210 to 239 and `drop_codes` left out, `renumber_from`
// codes written as the same slot of `renumber_to`. Returns
// kWriteNoncompatible when the entity is not compatible (passed so, a
// `reject_codes` group, or a group 210 to 239 under /UCS), else `keep`.
// Where the entity is compatible when passed and can only stay so (no
// `reject_codes`, not /UCS), noncompatible_buffer is not filled: it is
// left empty.
HandlerResult filter_entity(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                            const CodeList& drop_codes, const CodeList& renumber_from,
                            const CodeList& renumber_to);

// The same with the lists gathered and their unlisted codes worked out by
// the caller.
HandlerResult filter_entity(Translation& t, HandlerResult keep, const GroupLists& lists,
                            const UnlistedCodes& unlisted);

// Filters the current entity as one of a type the target release does not
// know, and writes it whole to the non-compatible file.
void move_entity_whole(Translation& t);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_FILTER_H_
