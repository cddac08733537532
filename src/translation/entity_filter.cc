// The generic entity translator.
#include "translation/entity_filter.h"

#include "stream/format.h"
#include "stream/integer_text.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {

HandlerResult filter_group(Translation& t, int code, HandlerResult keep, const GroupLists& lists) {
  if (is_extrusion_code(code)) return t.options.strict_ucs ? HandlerResult::kWriteNoncompatible : keep;
  if (code_in_list(*lists.drop, code)) return keep;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    set_integer_line(t.code_line, (*lists.renumber_to)[slot - 1], 3);
  } else if (code_in_list(*lists.reject, code)) {
    keep = HandlerResult::kWriteNoncompatible;
  }
  if (is_compatible(keep)) {
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, t.value_line);
  }
  return keep;
}

HandlerResult filter_entity(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                            const CodeList& drop_codes, const CodeList& renumber_from,
                            const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  begin_entity(t);
  int code;
  while (read_entity_group(t, code)) {
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    keep = filter_group(t, code, keep, lists);
  }
  return keep;
}

void move_entity_whole(Translation& t) {
  filter_entity(t, HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_CODES, NO_CODES, NO_CODES);
  write_noncompatible(t, t.noncompatible_buffer.view());
}

}  // namespace travo
