// Reads the TRANSLATE file as a stream of DXF groups in text form, from
// ASCII or binary DXF input.
#ifndef TRAVO_STREAM_GROUP_READER_H_
#define TRAVO_STREAM_GROUP_READER_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "stream/format.h"
#include "stream/input_source.h"
#include "stream/integer_text.h"
#include "stream/line.h"
#include "stream/output_channel.h"
#include "stream/real_format.h"
#include "stream/text_scan.h"
#include "stream/value_parse.h"

namespace travo {

// Code lines of binary input, "%3d\n" and NULs for every code byte, eight
// bytes each so that one word copies a line.
struct BinaryCodeLines {
  char text[256][8];
  constexpr BinaryCodeLines() : text() {
    for (int code = 0; code < 256; ++code) {
      char* line = text[code];
      line[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
      line[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
      line[2] = static_cast<char>('0' + code % 10);
      line[3] = '\n';
    }
  }
};
inline constexpr BinaryCodeLines kBinaryCodeLines{};

// A group of ASCII input where it stands in the input buffer: its code line
// of four bytes, then its value line, each ended by LF.
struct PlainGroup {
  int code = 0;
  const char* text = nullptr;
  std::size_t length = 0;  // both lines

  std::string_view code_text() const { return {text, 4}; }
  std::string_view value_text() const { return {text + 4, length - 4}; }
  std::string_view lines() const { return {text, length}; }
};

// The reader of one translation; each thread that translates has its own.
// Every read that meets the end of the input stops the run with
// "UNEXPECTED END OF FILE".
class GroupReader {
 public:
  InputSource translate_file;
  // Set by detect_binary_input: the TRANSLATE file is binary DXF.
  bool binary_input = false;
  // Complete ASCII lines read so far; an even count means the next line
  // stands where a group code stands.
  std::uint64_t lines_read = 0;

  // Groups whose code is this are written to `diverted_to` and skipped;
  // -1 diverts nothing.
  int filtered_code = -1;
  // Where diverted groups go; nullptr drops them.
  OutputChannel* diverted_to = nullptr;
  // Decimals of the reals of binary input.
  int real_precision = 4;

  // Tells ASCII from binary input by the file's first three words and leaves
  // the file positioned at its first group (byte 0, or byte 22 for binary).
  // Overwrites `work`.
  void detect_binary_input(Line& work);

  // Reads from now on the text that `producer` makes, as an ASCII drawing
  // from its first line. A group that the text marks as taken out
  // (kDivertedGroupMark) goes to `diverted_to` where read_code meets it.
  void read_produced(std::unique_ptr<ByteProducer> producer);

  // Reads the next group code into `line` and returns it. A code line in
  // the usual layout, held whole, is taken at once; any other goes the
  // general way.
  int read_code(Line& line) {
    // Binary input, the code byte held and not diverted: its code line
    // from the table, eight bytes at once.
    if (binary_input && translate_file.held() > 0) {
      int code = static_cast<unsigned char>(*translate_file.cursor());
      if (code != filtered_code) {
        translate_file.skip(1);
        std::memcpy(line.text, kBinaryCodeLines.text[code], sizeof kBinaryCodeLines.text[code]);
        line.length = 4;
        return code;
      }
    }
    int code;
    if (!binary_input && filtered_code == -1 && read_usual_code_line(line, &code)) return code;
    return read_code_generally(line);
  }

  // Reads the value of a group with `code` into `line`, typed by the code.
  // With -1 it reads the next group code line instead (without diverting).
  // A short ASCII value line, held whole, is taken at once.
  void read_value(Line& line, int code) {
    if (binary_input && code >= 0) {
      if (is_real_code(code)) {
        read_real_value(line);
      } else if (is_int_code(code)) {
        read_int_value(line);
      } else {
        read_string_value(line);
      }
      return;
    }
    if (!binary_input && read_short_value_line(line)) return;
    read_value_generally(line, code);
  }

  // Reads the value of a group with `code` (0 or more) whose value is not
  // wanted. In binary input a value held whole is stepped over, and `line`
  // is left as it was: a real or an integer, or a string whose NUL stands
  // within the next sixteen bytes with no line end before it. Any other
  // value is read into `line` as read_value reads it.
  void pass_over_value(Line& line, int code) {
    if (binary_input && code >= 0 && pass_over_binary_value(code)) return;
    read_value(line, code);
  }

  // Reads an integer value into `line` and returns it.
  int read_int_value(Line& line) {
    if (binary_input && translate_file.held() >= 2) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(translate_file.cursor());
      int value = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
      translate_file.skip(2);
      set_integer_line(line, value);
      return value;
    }
    return read_int_value_generally(line);
  }

  // Reads an integer value into `line` and sets *number to the integer its
  // text holds, as parse_int reads it (unchanged when the text holds none).
  // In binary input the number comes from the value read, not from the text.
  void read_int_number(Line& line, int* number) {
    if (binary_input) {
      *number = read_int_value(line);
      return;
    }
    read_text_line(line);
    parse_int(line, number);
  }

  // Reads a real value into `line`.
  void read_real_value(Line& line) {
    if (binary_input) {
      format_real_line(line, read_binary_real(), real_precision);
      return;
    }
    read_text_line(line);
  }

  // Reads a real value into `line` and sets *number to the number its text
  // stands for, as parse_real reads it (unchanged when the text holds none).
  // In binary input the number comes from the value read, not from the text.
  // Returns true when the line is also the text that write_real writes for
  // the number: in binary input, with at most eight decimals, for a value
  // below kMaxSameTextValue; never for an ASCII line, which keeps the
  // input's own text.
  bool read_real_value(Line& line, double* number);

  // The same where only the number is wanted: in binary input no text is
  // made and `line` is left as it was.
  void read_real_number(Line& line, double* number);

  // Reads a real value where only the value is wanted: in ASCII input
  // *value is the number of its text, as read_real_number sets it; in
  // binary input the real as read, before rounding to real_precision
  // decimals (real_as_written gives the number), and `line` is left as it
  // was.
  void read_real_as_read(Line& line, double* value) {
    if (binary_input) {
      *value = read_binary_real();
      return;
    }
    read_real_number(line, value);
  }

  // Reads a string value into `line`. A short ASCII line, held whole, is
  // taken at once; so is a binary string whose NUL stands within the next
  // sixteen bytes held, with no line end before it.
  void read_string_value(Line& line) {
    if (!binary_input && read_short_value_line(line)) return;
    if (binary_input && translate_file.held() >= 16) {
      const char* bytes = translate_file.cursor();
      unsigned mask = string_end_mask(bytes);
      std::size_t at = static_cast<std::size_t>(__builtin_ctz(mask | 0x10000u));
      if (at < 16 && bytes[at] == '\0') {
        copy16(line.text, bytes);
        line.text[at] = '\n';
        line.text[at + 1] = '\0';
        line.length = static_cast<int>(at + 1);
        translate_file.skip(at + 1);
        return;
      }
    }
    read_string_value_generally(line);
  }

  // ASCII input: reads the groups from here on that read_code and
  // read_value would read unchanged, one after another: a code other than 0
  // on a code line in the usual layout, both lines ended by LF alone (not
  // CR LF), held whole before any Ctrl-Z and no longer than a line buffer
  // holds. Hands each to `take` (called with a const PlainGroup&, where its
  // lines stand in the input, valid until the next read), which must not
  // read from this reader; stops before the first other group, its code
  // line unread, and counts the lines read. Reads nothing for binary input,
  // while groups are diverted, or where a value line stands next.
  template <typename Take>
  void read_plain_groups(Take&& take) {
    if (!at_plain_groups()) return;
    const char* const start = translate_file.cursor();
    const char* p = start;
    std::size_t held = translate_file.text_held();
    std::uint64_t groups = 0;
    PlainGroup group;
    while (plain_group_at(p, held, &group)) {
      take(static_cast<const PlainGroup&>(group));
      p += group.length;
      held -= group.length;
      ++groups;
    }
    translate_file.skip(static_cast<std::size_t>(p - start));
    lines_read += 2 * groups;
  }

  // The code of a line whose first four bytes, `p`, are a code in the
  // usual layout of codes 0 to 999 ("  0", " 10", "999") and a newline;
  // false for any other line.
  static bool usual_code_text(const char* p, int* code) { return p[3] == '\n' && usual_code_digits(p, code); }

 private:
  int read_code_generally(Line& line);
  int read_int_value_generally(Line& line);
  // The 8 bytes of a real of binary input, least significant first.
  double read_binary_real() {
    std::uint64_t bits;
    if (std::endian::native == std::endian::little && translate_file.held() >= sizeof bits) {
      std::memcpy(&bits, translate_file.cursor(), sizeof bits);
      translate_file.skip(sizeof bits);
    } else {
      bits = read_binary_real_bits();
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::uint64_t read_binary_real_bits();
  // Steps over the value of a binary group with `code` where it is held
  // whole in the usual form pass_over_value names; false, with nothing
  // read, for any other.
  bool pass_over_binary_value(int code) {
    const std::size_t held = translate_file.held();
    if (is_real_code(code) || is_int_code(code)) {
      const std::size_t size = is_real_code(code) ? 8 : 2;
      if (held < size) return false;
      translate_file.skip(size);
      return true;
    }
    if (held < 16) return false;
    const char* bytes = translate_file.cursor();
    const std::size_t at = static_cast<std::size_t>(__builtin_ctz(string_end_mask(bytes) | 0x10000u));
    if (at == 16 || bytes[at] != '\0') return false;
    translate_file.skip(at + 1);
    return true;
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  // The code that the three characters at `p` show in the usual layout;
  // false when they show none.
  static bool usual_code_digits(const char* p, int* code) {
    const char a = p[0], b = p[1], c = p[2];
    if (!is_digit(c)) return false;
    if (a == ' ' && b == ' ') {
      *code = c - '0';
    } else if (a == ' ' && is_digit(b) && b != '0') {
      *code = (b - '0') * 10 + (c - '0');
    } else if (is_digit(a) && a != '0' && is_digit(b)) {
      *code = (a - '0') * 100 + (b - '0') * 10 + (c - '0');
    } else {
      return false;
    }
    return true;
  }
  // ASCII input: reads a code line in the usual layout, ended by LF or
  // CR LF and held whole, into `line` (as the code and LF) and sets *code.
  // Returns false, having read nothing, for any other line.
  bool read_usual_code_line(Line& line, int* code) {
    const char* p = translate_file.cursor();
    std::size_t held = translate_file.text_held();
    std::size_t taken;
    if (held >= 4 && p[3] == '\n') {
      taken = 4;
    } else if (held > 4 && p[3] == '\r' && p[4] == '\n') {
      taken = 5;
    } else {
      return false;
    }
    if (!usual_code_digits(p, code)) return false;
    std::memcpy(line.text, p, 4);
    line.text[3] = '\n';
    line.text[4] = '\0';
    line.length = 4;
    translate_file.skip(taken);
    ++lines_read;
    return true;
  }
  // True where read_plain_groups may find a group: ASCII input, no group
  // diverted, a code line next.
  bool at_plain_groups() const { return !binary_input && filtered_code == -1 && (lines_read & 1) == 0; }
  // Sets *group to the group at `p`, of the `held` bytes there, where it is
  // one that read_plain_groups reads; false for any other. The sixteen
  // bytes at `p` hold the code line's end and, for a value of at most
  // eleven characters, the value line's: both are found at once.
  static bool plain_group_at(const char* p, std::size_t held, PlainGroup* group) {
    if (held < 5) return false;
    int code;
    const unsigned line_ends = newline_mask(p);
    if ((line_ends & 0xF) != 0x8 || !usual_code_digits(p, &code) || code == 0) return false;
    const std::size_t value_length = (line_ends >> 4) != 0
                                         ? short_value_length(p + 4, held - 4, line_ends >> 4)
                                         : plain_line_length(p + 4, held - 4);
    if (value_length == 0) return false;
    group->code = code;
    group->text = p;
    group->length = 4 + value_length;
    return true;
  }
  // The length, LF included, of the line at `p` when it ends in LF alone
  // within the `left` bytes held there and is no longer than a line buffer
  // holds; 0 for any other. Reads up to kTextSlack bytes past p + left.
  static std::size_t plain_line_length(const char* p, std::size_t left) {
    std::size_t length;
    if (unsigned mask = newline_mask(p); mask != 0) {
      length = static_cast<std::size_t>(__builtin_ctz(mask)) + 1;
      if (length > left) return 0;
    } else {
      length = long_line_length(p, left);
      if (length == 0) return 0;
    }
    if (length >= 2 && p[length - 2] == '\r') return 0;
    return length;
  }
  // plain_line_length for a line whose first twelve bytes hold an LF:
  // bit i of `line_ends` is set when p[i] is one.
  static std::size_t short_value_length(const char* p, std::size_t left, unsigned line_ends) {
    const std::size_t length = static_cast<std::size_t>(__builtin_ctz(line_ends)) + 1;
    if (length > left || (length >= 2 && p[length - 2] == '\r')) return 0;
    return length;
  }
  // plain_line_length for a line whose first sixteen bytes hold no LF.
  static std::size_t long_line_length(const char* p, std::size_t left);
  bool read_text_line(Line& line, int* code);
  // Reads one ASCII line. A short line that stands where a value stands is
  // taken at once; any other goes the general way.
  void read_text_line(Line& line) {
    if (!read_short_value_line(line)) read_any_text_line(line);
  }
  // Reads a line of fewer than sixteen bytes, held whole, that stands where
  // a value stands. Returns false, having read nothing, for any other line.
  bool read_short_value_line(Line& line) {
    if ((lines_read & 1) == 0 || !translate_file.read_short_text_line(line)) return false;
    ++lines_read;
    return true;
  }
  void read_value_generally(Line& line, int code);
  void read_string_value_generally(Line& line);
  void read_any_text_line(Line& line);
  void divert_marked_group(Line& line);
  int read_byte();
  void read_bytes(unsigned char* out, std::size_t n);
  int parse_code_line(const Line& line);
  void read_word(std::string& word);
};

}  // namespace travo

#endif  // TRAVO_STREAM_GROUP_READER_H_
