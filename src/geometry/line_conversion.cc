// The LINE conversion.
#include "geometry/line_conversion.h"

#include "stream/value_parse.h"
#include "translation/entity_filter.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

struct LineEntity {
  double start[3] = {2.0, 2.0, 2.0};  // absent groups are written as 2.0
  double end[3] = {2.0, 2.0, 2.0};
  double thickness = 0.0;
  bool has_thickness = false;
};

// Takes the value of a captured group; false for any other code.
bool capture(Translation& t, int code, LineEntity& line) {
  switch (code) {
    case 8: t.aux_line = t.value_line; return true;
    case 10:
    case 20:
    case 30: parse_real(t.value_line, &line.start[code / 10 - 1]); return true;
    case 11:
    case 21:
    case 31: parse_real(t.value_line, &line.end[code / 10 - 1]); return true;
    case 39:
      line.has_thickness = true;
      parse_real(t.value_line, &line.thickness);
      return true;
    default: return false;
  }
}

// The code is a literal, copied inline.
template <std::size_t N>
void write_group(Translation& t, const char (&code_text)[N], double value) {
  t.create_file.write(code_text);
  write_real(t, value, t.create_file);
}

void write_head(Translation& t, const LineEntity& line) {
  bool flat = line.start[2] == line.end[2];
  t.create_file.write("  0\n");
  if (!flat) {
    t.create_file.write("3D");
    t.counts->note_converted("LINE", "3DLINE", 1);
  }
  t.create_file.write("LINE\n  8\n");
  t.create_file.write(t.aux_line);
  if (line.has_thickness && flat) write_group(t, "  39\n", line.thickness);
  if (flat && line.start[2] != 0.0) write_group(t, "  38\n", line.start[2]);
  write_group(t, " 10\n", line.start[0]);
  write_group(t, " 20\n", line.start[1]);
  if (!flat) write_group(t, " 30\n", line.start[2]);
  write_group(t, " 11\n", line.end[0]);
  write_group(t, " 21\n", line.end[1]);
  if (!flat) write_group(t, " 31\n", line.end[2]);
}

}  // namespace

HandlerResult translate_line(Translation& t, const CodeList& reject_codes, const CodeList& drop_codes) {
  const GroupLists lists = {&reject_codes, &drop_codes, &NO_CODES, &NO_CODES};
  LineEntity line;
  HandlerResult keep = HandlerResult::kWriteCompatible;
  begin_entity(t);
  t.compatible_buffer.clear();  // it receives only the groups the head does not carry
  t.aux_line.assign("0\n");
  int code;
  while (read_entity_group(t, code)) {
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    if (!capture(t, code, line)) keep = filter_group(t, code, keep, lists);
  }
  if (!is_compatible(keep)) return keep;
  write_head(t, line);
  return HandlerResult::kWriteCompatible;
}

}  // namespace travo
