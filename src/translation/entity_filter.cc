// The generic entity translator.
#include "translation/entity_filter.h"

#include <charconv>

#include "translation/options.h"
#include "stream/format.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"

namespace travo {

int filter_group(int code, int keep, const GroupLists& lists) {
  if (is_extrusion_code(code)) return options.strict_ucs ? 0 : keep;
  if (code_in_list(*lists.drop, code)) return keep;
  if (int slot = code_in_list(*lists.renumber_from, code)) {
    char text[16] = " ";
    auto [end, ec] = std::to_chars(text + 1, text + 12, (*lists.renumber_to)[slot - 1]);
    (void)ec;
    *end++ = '\n';
    code_line.assign(std::string_view(text, static_cast<std::size_t>(end - text)));
  } else if (code_in_list(*lists.reject, code)) {
    keep = 0;
  }
  if (keep) {
    append_to_buffer(compatible_buffer, code_line);
    append_to_buffer(compatible_buffer, value_line);
  }
  return keep;
}

int filter_entity(int keep, const CodeList& reject_codes, const CodeList& drop_codes,
                  const CodeList& renumber_from, const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  begin_entity();
  for (;;) {
    int code = read_code(code_line);
    if (code == 0) return keep;
    append_to_buffer(noncompatible_buffer, code_line);
    read_value(value_line, code);
    append_to_buffer(noncompatible_buffer, value_line);
    keep = filter_group(code, keep, lists);
  }
}

void move_entity_whole() {
  filter_entity(0, NO_CODES, HANDLE_CODES, NO_CODES, NO_CODES);
  write_noncompatible(noncompatible_buffer.view());
}

}  // namespace travo
