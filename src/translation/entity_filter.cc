// The generic entity translator.
#include "translation/entity_filter.h"

#include <cstdint>
#include <string_view>

#include "stream/format.h"
#include "stream/integer_text.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

// Sets `line` to `code` in three columns and a newline, as the usual code
// line layout has it.
void set_code_line(Line& line, int code) {
  if (code < 0 || code > 999) {
    set_integer_line(line, code, 3);
    return;
  }
  const char hundreds = static_cast<char>('0' + code / 100), tens = static_cast<char>('0' + code / 10 % 10);
  line.text[0] = code >= 100 ? hundreds : ' ';
  line.text[1] = code >= 10 ? tens : ' ';
  line.text[2] = static_cast<char>('0' + code % 10);
  line.text[3] = '\n';
  line.text[4] = '\0';
  line.length = 4;
}

// The codes 0 to 63 that none of an entity's lists holds: the groups that
// filter_group would pass unchanged, without looking at the lists.
class UnlistedCodes {
 public:
  explicit UnlistedCodes(const GroupLists& lists) {
    for (const CodeList* list : {lists.reject, lists.drop, lists.renumber_from}) {
      for (int slot = 0; slot < 8 && (*list)[slot] != 0; ++slot) {
        int code = (*list)[slot];
        if (code >= 0 && code < 64) listed_ |= std::uint64_t{1} << code;
      }
    }
  }
  bool holds(int code) const { return code >= 0 && code < 64 && ((listed_ >> code) & 1) == 0; }
  // The same as a set of bits, code 0 left out: what take_plain_groups may
  // take.
  std::uint64_t taken_whole() const { return ~listed_ & ~std::uint64_t{1}; }

 private:
  std::uint64_t listed_ = 0;
};

}  // namespace

bool can_turn_noncompatible(const Translation& t, const CodeList& reject_codes) {
  return reject_codes[0] != 0 || t.options.strict_ucs;
}

HandlerResult filter_group(Translation& t, int code, HandlerResult keep, const GroupLists& lists) {
  if (is_extrusion_code(code)) return t.options.strict_ucs ? HandlerResult::kWriteNoncompatible : keep;
  if (code_in_list(*lists.drop, code)) return keep;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    set_code_line(t.code_line, (*lists.renumber_to)[slot - 1]);
  } else if (code_in_list(*lists.reject, code)) {
    keep = HandlerResult::kWriteNoncompatible;
  }
  if (is_compatible(keep)) {
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, t.value_line);
  }
  return keep;
}

namespace {

// filter_entity for an entity that stays compatible: its text as read is
// never written, so that only compatible_buffer is filled.
HandlerResult filter_compatible_entity(Translation& t, HandlerResult keep, const GroupLists& lists,
                                       const UnlistedCodes& unlisted) {
  const std::uint64_t taken_whole = unlisted.taken_whole();
  int code;
  for (;;) {
    // Runs of groups that pass unchanged go in as the input holds them.
    append_to_buffer(t.compatible_buffer, t.reader.take_plain_groups(taken_whole));
    if (!read_entity_group(t, code)) break;
    if (!unlisted.holds(code)) {
      filter_group(t, code, keep, lists);
    } else {
      append_to_buffer(t.compatible_buffer, t.code_line);
      append_to_buffer(t.compatible_buffer, t.value_line);
    }
  }
  return keep;
}

}  // namespace

HandlerResult filter_entity(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                            const CodeList& drop_codes, const CodeList& renumber_from,
                            const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  const UnlistedCodes unlisted(lists);
  if (is_compatible(keep) && !can_turn_noncompatible(t, reject_codes)) {
    begin_compatible_entity(t);
    return filter_compatible_entity(t, keep, lists, unlisted);
  }
  begin_entity(t);
  const std::uint64_t taken_whole = unlisted.taken_whole();
  int code;
  for (;;) {
    const std::string_view run = t.reader.take_plain_groups(taken_whole);
    append_to_buffer(t.noncompatible_buffer, run);
    if (is_compatible(keep)) append_to_buffer(t.compatible_buffer, run);
    if (!read_entity_group(t, code)) break;
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    if (!unlisted.holds(code)) {
      keep = filter_group(t, code, keep, lists);
    } else if (is_compatible(keep)) {  // as filter_group passes it
      append_to_buffer(t.compatible_buffer, t.code_line);
      append_to_buffer(t.compatible_buffer, t.value_line);
    }
  }
  return keep;
}

void move_entity_whole(Translation& t) {
  filter_entity(t, HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_CODES, NO_CODES, NO_CODES);
  write_noncompatible(t, t.noncompatible_buffer);
}

}  // namespace travo
