// Reads the TRANSLATE file as a stream of DXF groups in text form, from
// ASCII or binary DXF input.
#ifndef TRAVO_STREAM_GROUP_READER_H_
#define TRAVO_STREAM_GROUP_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "stream/input_source.h"
#include "stream/line.h"
#include "stream/output_channel.h"

namespace travo {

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
    int code;
    if (!binary_input && filtered_code == -1 && read_usual_code_line(line, &code)) return code;
    return read_code_generally(line);
  }

  // Reads the value of a group with `code` into `line`, typed by the code.
  // With -1 it reads the next group code line instead (without diverting).
  // A short ASCII value line, held whole, is taken at once.
  void read_value(Line& line, int code) {
    if (!binary_input && read_short_value_line(line)) return;
    read_value_generally(line, code);
  }

  // Reads an integer value into `line` and returns it.
  int read_int_value(Line& line);

  // Reads a real value into `line`.
  void read_real_value(Line& line);

  // Reads a string value into `line`. A short ASCII line, held whole, is
  // taken at once.
  void read_string_value(Line& line) {
    if (!binary_input && read_short_value_line(line)) return;
    read_string_value_generally(line);
  }

  // The code of a line whose first four bytes, `p`, are a code in the
  // usual layout of codes 0 to 999 ("  0", " 10", "999") and a newline;
  // false for any other line.
  static bool usual_code_text(const char* p, int* code) { return p[3] == '\n' && usual_code_digits(p, code); }

 private:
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
  int read_code_generally(Line& line);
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
