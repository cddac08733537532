// The LINE conversion.
#include "geometry/line_conversion.h"

#include <cstring>

#include "stream/decimal_text.h"
#include "stream/real_format.h"
#include "stream/text_scan.h"
#include "stream/value_parse.h"
#include "translation/entity_filter.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

// A value line of at most kMaxReadTextChars characters, newline included,
// copied whole, with kTextSlack readable bytes after it for the writer.
constexpr int kMaxReadTextChars = 32;
constexpr std::size_t kReadTextSize = kMaxReadTextChars + kTextSlack;

// A captured real's value line where it is the text write_real writes for
// its number, so that the head copies it instead of formatting again.
struct ReadText {
  int length = 0;  // 0: the real is written from its number
  char text[kReadTextSize];

  std::string_view view() const { return {text, static_cast<std::size_t>(length)}; }
};

struct LineEntity {
  // The reals the head writes: start point, end point, thickness. Absent
  // points are written as 2.0.
  double reals[7] = {2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 0.0};
  ReadText texts[7];
  // ASCII input: the value lines of the start's and the end's z, kept as
  // read where their numbers are not read yet (length 0: `reals` holds
  // the number). Equal texts are equal numbers, so that the head's tests
  // mostly need no number.
  ReadText z_lines[2];
  bool has_thickness = false;
};

constexpr int kStart = 0, kEnd = 3, kThickness = 6;

// The slot of a real group that the conversion takes; -1 for any other
// code.
int captured_slot(int code, LineEntity& line) {
  switch (code) {
    case 10:
    case 20:
    case 30: return kStart + code / 10 - 1;
    case 11:
    case 21:
    case 31: return kEnd + code / 10 - 1;
    case 39: line.has_thickness = true; return kThickness;
    default: return -1;
  }
}

static_assert(kFixedDecimalRoom + 1 <= kReadTextSize, "a rounded text and its newline fit a ReadText");

// The number whose text write_real writes is `text`, its newline included.
double number_of_text(const ReadText& text) {
  Line work;
  work.assign(std::string_view(text.text, static_cast<std::size_t>(text.length)));
  double value = 0.0;
  parse_real(work, &value);
  return value;
}

// ASCII input: keeps the value line of a z coordinate, `value`, as read
// in `kept` where it holds a number (`has_number`: it has the form of a
// decimal) and fits; reads its number into *number otherwise, the number
// of a line kept before read first, as a line that holds no number leaves
// the number before. `value` has sixteen bytes readable from its start.
void take_z_line(ReadText& kept, bool has_number, std::string_view value, double* number) {
  const std::size_t length = value.size();
  if (has_number && length <= static_cast<std::size_t>(kMaxReadTextChars)) {
    if (length <= 16) {
      copy16(kept.text, value.data());
    } else {
      std::memcpy(kept.text, value.data(), length);
    }
    kept.length = static_cast<int>(length);
    return;
  }
  if (kept.length > 0) parse_real(kept.view(), number);
  kept.length = 0;
  parse_real(value, number);
}

// True when the decimal `text` (in the form fixed_text_of_value takes,
// its line end included) stands for zero: it holds no digit but zeros.
bool is_zero_decimal(const ReadText& text) {
  for (int i = 0; i < text.length; ++i) {
    if (text.text[i] >= '1' && text.text[i] <= '9') return false;
  }
  return true;
}

// What the head tests of the z coordinates: whether they are equal, and
// whether the start's is zero. Equal texts kept as read are equal numbers.
struct ZTests {
  bool flat;
  bool start_zero;
};
ZTests test_z(const LineEntity& line) {
  const ReadText& start_line = line.z_lines[0];
  const ReadText& end_line = line.z_lines[1];
  if (start_line.length > 0 && start_line.length == end_line.length &&
      std::memcmp(start_line.text, end_line.text, static_cast<std::size_t>(start_line.length)) == 0) {
    return {true, is_zero_decimal(start_line)};
  }
  double start = line.reals[kStart + 2], end = line.reals[kEnd + 2];
  if (start_line.length > 0) parse_real(start_line.view(), &start);
  if (end_line.length > 0) parse_real(end_line.view(), &end);
  return {start == end, start == 0.0};
}

// ASCII input: reads the value line of the real in `slot` and keeps, where
// its text shows what write_real writes for its number, that text. The
// number is read only where no text is kept, and for a z coordinate, which
// the head tests, where its line is not kept as read (take_z_line); a
// line that holds no number leaves the number before.
// `value` is the value line, its line end included, with sixteen bytes
// readable from its start.
void take_ascii_real(const Translation& t, LineEntity& line, int slot, std::string_view value) {
  ReadText& text = line.texts[slot];
  const bool tested = slot == kStart + 2 || slot == kEnd + 2;
  if (text.length > 0 && !tested) line.reals[slot] = number_of_text(text);  // a repeated group
  std::size_t n = fixed_text_of_value(value, t.options.real_precision, text.text);
  text.length = n > 0 ? static_cast<int>(n + 1) : 0;
  if (n > 0) text.text[n] = '\n';
  if (tested) {
    take_z_line(line.z_lines[slot == kStart + 2 ? 0 : 1], n > 0, value, &line.reals[slot]);
  } else if (n == 0) {
    parse_real(value, &line.reals[slot]);
  }
}
void read_ascii_real(Translation& t, LineEntity& line, int slot) {
  t.reader.read_real_value(t.value_line);
  take_ascii_real(t, line, slot, t.value_line.view());
}

// Binary input: reads the real in `slot` with its number, keeping the line
// where it is the text write_real writes for the number.
void read_binary_real(Translation& t, LineEntity& line, int slot) {
  ReadText& text = line.texts[slot];
  bool same_text = t.reader.read_real_value(t.value_line, &line.reals[slot]);
  text.length = same_text && t.value_line.length <= kMaxReadTextChars ? t.value_line.length : 0;
  if (text.length > 0) std::memcpy(text.text, t.value_line.text, kMaxReadTextChars);
}

// Reads the value of the group with `code` into value_line and takes what
// the conversion needs of it; false for a group it does not take.
bool read_captured_value(Translation& t, int code, LineEntity& line) {
  if (int slot = captured_slot(code, line); slot >= 0) {
    if (t.reader.binary_input) {
      read_binary_real(t, line, slot);
    } else {
      read_ascii_real(t, line, slot);
    }
    return true;
  }
  t.reader.read_value(t.value_line, code);
  if (code != 8) return false;
  t.aux_line = t.value_line;
  return true;
}

// read_captured_value for a group held whole in the input, looked at where
// it stands.
bool take_captured_value(Translation& t, const PlainGroup& group, LineEntity& line) {
  if (int slot = captured_slot(group.code, line); slot >= 0) {
    take_ascii_real(t, line, slot, group.value_text());
    return true;
  }
  if (group.code != 8) return false;
  t.aux_line.assign(group.value_text());
  return true;
}

// The head's lines gathered with their CR LF line ends, written to the
// CREATE file in one piece.
class HeadText {
 public:
  // The code is a literal, copied inline.
  template <std::size_t N>
  void add(const char (&literal)[N]) {
    std::memcpy(end_, literal, N - 1);
    end_ += N - 1;
  }
  void add(const Line& line) { end_ += copy_as_crlf(end_, line.text, static_cast<std::size_t>(line.length)); }
  // The group of a real: its code and the text kept for it, or the text
  // write_real writes for its number.
  template <std::size_t N>
  void add_real(const Translation& t, const char (&code_text)[N], const LineEntity& line, int slot) {
    add(code_text);
    const ReadText& text = line.texts[slot];
    if (text.length > 0) {  // one line, its newline last: copied at a fixed length
      std::memcpy(end_, text.text, kMaxReadTextChars);
      end_ += text.length - 1;
      std::memcpy(end_, "\r\n", 2);
      end_ += 2;
      return;
    }
    Line work;
    format_real_line(work, line.reals[slot], t.options.real_precision);
    add(work);
  }
  void write_to(OutputChannel& stream) const {
    stream.write_encoded(text_, static_cast<std::size_t>(end_ - text_));
  }

 private:
  // Three lines of a line buffer's length and seven groups, each line
  // doubled at worst by its CR LF, with room for the sixteen-byte copies.
  char text_[2 * 17 * kLineSize + kTextSlack];
  char* end_ = text_;
};

void write_head(Translation& t, const LineEntity& line) {
  const ZTests z = test_z(line);
  const bool flat = z.flat;
  HeadText head;
  if (flat) {
    head.add("  0\r\nLINE\r\n  8\r\n");
  } else {
    head.add("  0\r\n3DLINE\r\n  8\r\n");
    t.counts->note_converted("LINE", "3DLINE", 1);
  }
  head.add(t.aux_line);
  if (line.has_thickness && flat) head.add_real(t, "  39\r\n", line, kThickness);
  if (flat && !z.start_zero) head.add_real(t, "  38\r\n", line, kStart + 2);
  head.add_real(t, " 10\r\n", line, kStart);
  head.add_real(t, " 20\r\n", line, kStart + 1);
  if (!flat) head.add_real(t, " 30\r\n", line, kStart + 2);
  head.add_real(t, " 11\r\n", line, kEnd);
  head.add_real(t, " 21\r\n", line, kEnd + 1);
  if (!flat) head.add_real(t, " 31\r\n", line, kEnd + 2);
  head.write_to(t.create_file);
}

}  // namespace

HandlerResult translate_line(Translation& t, const CodeList& reject_codes, const CodeList& drop_codes) {
  const GroupLists lists = {&reject_codes, &drop_codes, &NO_CODES, &NO_CODES};
  LineEntity line;
  HandlerResult keep = HandlerResult::kWriteCompatible;
  // The text as read is gathered only where it may be written.
  const bool gathers_as_read = can_turn_noncompatible(t, reject_codes);
  if (gathers_as_read) {
    begin_entity(t);
  } else {
    t.noncompatible_buffer.clear();
  }
  t.compatible_buffer.clear();  // it receives only the groups the head does not carry
  t.aux_line.assign("0\n");
  // The groups as read_entity_group reads them, a real that the conversion
  // takes with its number as well.
  int code;
  for (;;) {
    // Groups held whole in the input, of a LINE that stays compatible: a
    // group the head does not carry goes on as it stands unless
    // filter_group would leave it out (the lists renumber and reject
    // nothing here).
    if (!gathers_as_read) {
      t.reader.read_plain_groups([&](const PlainGroup& group) {
        if (!take_captured_value(t, group, line) && !is_extrusion_code(group.code) &&
            !code_in_list(drop_codes, group.code)) {
          append_to_buffer(t.compatible_buffer, group.lines());
        }
      });
    }
    if ((code = t.reader.read_code(t.code_line)) == 0) break;
    bool captured = read_captured_value(t, code, line);
    if (gathers_as_read) {
      append_to_buffer(t.noncompatible_buffer, t.code_line);
      append_to_buffer(t.noncompatible_buffer, t.value_line);
    }
    if (!captured) keep = filter_group(t, code, keep, lists);
  }
  if (!is_compatible(keep)) return keep;
  write_head(t, line);
  return HandlerResult::kWriteCompatible;
}

}  // namespace travo
