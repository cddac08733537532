// The generic entity translator.
#include "translation/entity_filter.h"

#include <charconv>

#include "stream/format.h"
#include "translation/entity_output.h"

namespace travo {

int filter_group(Translation& t, int code, int keep, const GroupLists& lists) {
  if (is_extrusion_code(code)) return t.options.strict_ucs ? 0 : keep;
  if (code_in_list(*lists.drop, code)) return keep;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    char text[16] = " ";
    auto [end, ec] = std::to_chars(text + 1, text + 12, (*lists.renumber_to)[slot - 1]);
    (void)ec;
    *end++ = '\n';
    t.code_line.assign(std::string_view(text, static_cast<std::size_t>(end - text)));
  } else if (code_in_list(*lists.reject, code)) {
    keep = 0;
  }
  if (keep) {
    append_to_buffer(t.compatible_buffer, t.code_line);
    append_to_buffer(t.compatible_buffer, t.value_line);
  }
  return keep;
}

int filter_entity(Translation& t, int keep, const CodeList& reject_codes, const CodeList& drop_codes,
                  const CodeList& renumber_from, const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  begin_entity(t);
  for (;;) {
    int code = t.reader.read_code(t.code_line);
    if (code == 0) return keep;
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    t.reader.read_value(t.value_line, code);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    keep = filter_group(t, code, keep, lists);
  }
}

void move_entity_whole(Translation& t) {
  filter_entity(t, 0, NO_CODES, HANDLE_CODES, NO_CODES, NO_CODES);
  write_noncompatible(t, t.noncompatible_buffer.view());
}

}  // namespace travo
