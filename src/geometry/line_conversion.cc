// The LINE conversion.
#include "geometry/line_conversion.h"

#include "translation/entity_filter.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

struct LineEntity {
  double start[3] = {2.0, 2.0, 2.0};  // absent groups are written as 2.0
  double end[3] = {2.0, 2.0, 2.0};
  double thickness = 0.0;
  bool has_thickness = false;
};

// Where the number of a real group that the conversion takes goes;
// nullptr for any other code.
double* captured_real(int code, LineEntity& line) {
  switch (code) {
    case 10:
    case 20:
    case 30: return &line.start[code / 10 - 1];
    case 11:
    case 21:
    case 31: return &line.end[code / 10 - 1];
    case 39: line.has_thickness = true; return &line.thickness;
    default: return nullptr;
  }
}

// Reads the value of the group with `code` into value_line and takes what
// the conversion needs of it; false for a group it does not take.
bool read_captured_value(Translation& t, int code, LineEntity& line) {
  if (double* number = captured_real(code, line)) {
    t.reader.read_real_value(t.value_line, number);
    return true;
  }
  t.reader.read_value(t.value_line, code);
  if (code != 8) return false;
  t.aux_line = t.value_line;
  return true;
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
  // The groups as read_entity_group reads them, a real that the conversion
  // takes with its number as well.
  int code;
  while ((code = t.reader.read_code(t.code_line)) != 0) {
    bool captured = read_captured_value(t, code, line);
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    if (!captured) keep = filter_group(t, code, keep, lists);
  }
  if (!is_compatible(keep)) return keep;
  write_head(t, line);
  return HandlerResult::kWriteCompatible;
}

}  // namespace travo
