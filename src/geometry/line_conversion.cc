// The LINE conversion.
#include "geometry/line_conversion.h"

#include "translation/options.h"
#include "translation/entity_filter.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "stream/value_parse.h"

namespace travo {
namespace {

struct LineEntity {
  double start[3] = {2.0, 2.0, 2.0};  // absent groups are written as 2.0
  double end[3] = {2.0, 2.0, 2.0};
  double thickness = 0.0;
  bool has_thickness = false;
};

// Takes the value of a captured group; false for any other code.
bool capture(int code, LineEntity& line) {
  switch (code) {
    case 8: aux_line = value_line; return true;
    case 10: case 20: case 30: parse_real(value_line, &line.start[code / 10 - 1]); return true;
    case 11: case 21: case 31: parse_real(value_line, &line.end[code / 10 - 1]); return true;
    case 39:
      line.has_thickness = true;
      parse_real(value_line, &line.thickness);
      return true;
    default: return false;
  }
}

// The code is a literal, copied inline.
template <std::size_t N>
void write_group(const char (&code_text)[N], double value) {
  create_file.write(code_text);
  write_real(value, create_file);
}

void write_head(const LineEntity& line) {
  bool flat = line.start[2] == line.end[2];
  create_file.write("  0\n");
  if (!flat) create_file.write("3D");
  create_file.write("LINE\n  8\n");
  create_file.write(aux_line);
  if (line.has_thickness && flat) write_group("  39\n", line.thickness);
  if (flat && line.start[2] != 0.0) write_group("  38\n", line.start[2]);
  write_group(" 10\n", line.start[0]);
  write_group(" 20\n", line.start[1]);
  if (!flat) write_group(" 30\n", line.start[2]);
  write_group(" 11\n", line.end[0]);
  write_group(" 21\n", line.end[1]);
  if (!flat) write_group(" 31\n", line.end[2]);
}

}  // namespace

int translate_line(const CodeList& reject_codes, const CodeList& drop_codes) {
  const GroupLists lists = {&reject_codes, &drop_codes, &NO_CODES, &NO_CODES};
  LineEntity line;
  int keep = 1;
  begin_entity();
  compatible_buffer.clear();  // it receives only the groups the head does not carry
  aux_line.assign("0\n");
  for (;;) {
    int code = read_code(code_line);
    if (code == 0) break;
    read_value(value_line, code);
    append_to_buffer(noncompatible_buffer, code_line);
    append_to_buffer(noncompatible_buffer, value_line);
    if (!capture(code, line)) keep = filter_group(code, keep, lists);
  }
  if (!keep) return 0;
  write_head(line);
  return 1;
}

}  // namespace travo
