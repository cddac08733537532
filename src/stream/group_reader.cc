// The group reader: ASCII lines and binary groups turned into text lines.
#include "stream/group_reader.h"

#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "stream/fatal_stop.h"
#include "stream/integer_text.h"
#include "stream/real_format.h"
#include "stream/value_parse.h"

namespace travo {

namespace {

constexpr const char kEndOfFile[] = "UNEXPECTED END OF FILE";
constexpr const char kInvalidBinary[] = "INVALID BINARY FORMAT";
constexpr const char kInvalidCode[] = "INVALID GROUP CODE";

// What parse_code_line returns for the code line of a group that a
// produced text marks as taken out; no code line reads as this number.
constexpr int kMarkedGroup = INT_MIN;

[[noreturn]] void end_of_file() { fatal_error(true, kEndOfFile); }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads the integer of a code or integer line (see parse_decimal).
long parse_integer(const char* p, const char* end, const char** digits_end) {
  return parse_decimal(p, end, LeadingSpace::kBlanks, kCodeCap, digits_end);
}

// The code of a line in the usual layout of codes 0 to 999 ("  0\n",
// " 10\n", "999\n"); false for any other line.
bool usual_code_line(const Line& line, int* code) {
  return line.length == 4 && GroupReader::usual_code_text(line.text, code);
}

// A complete line that stands where a group code stands and holds only an
// integer is rewritten in the usual three-column layout, unless it already
// begins with that text.
void canonicalize_code_line(Line& line) {
  const char* end = line.text + line.length - 1;  // before the newline
  const char* p;
  long n = parse_integer(line.text, end, &p);
  if (p == nullptr) return;
  while (p < end && is_blank(*p)) ++p;
  if (p != end) return;
  char canonical[32];
  int len = format_integer(canonical, n, 3);
  if (begins_with(line, std::string_view(canonical, static_cast<std::size_t>(len)))) return;
  canonical[len++] = '\n';
  line.assign(std::string_view(canonical, static_cast<std::size_t>(len)));
}

bool is_word_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

// Reads one ASCII line, keeping count of complete lines. Returns true when
// the line stands where a group code stands and is already in the usual
// layout, with its code in *code.
bool GroupReader::read_text_line(Line& line, int* code) {
  if (!translate_file.read_text_line(line)) end_of_file();
  if (line.text[line.length - 1] != '\n') return false;
  bool at_code = lines_read % 2 == 0;
  ++lines_read;
  if (!at_code) return false;
  if (usual_code_line(line, code)) return true;
  canonicalize_code_line(line);
  return false;
}

void GroupReader::read_any_text_line(Line& line) {
  int code;
  read_text_line(line, &code);
}

int GroupReader::read_byte() {
  int c = translate_file.get();
  if (c < 0) end_of_file();
  return c;
}

void GroupReader::read_bytes(unsigned char* out, std::size_t n) {
  if (translate_file.held() >= n) {  // the usual case: copied at once
    std::memcpy(out, translate_file.cursor(), n);
    translate_file.skip(n);
    return;
  }
  if (translate_file.read(out, n) != n) end_of_file();
}

// The decimal integer at the start of an ASCII code line.
int GroupReader::parse_code_line(const Line& line) {
  int code;
  if (usual_code_line(line, &code)) return code;
  const char* digits_end;
  long parsed = parse_integer(line.text, line.text + line.length, &digits_end);
  bool piece = line.text[line.length - 1] != '\n';
  // A code line cut short by the end of the file is a truncated file.
  if (digits_end == nullptr && piece && static_cast<std::size_t>(line.length) < kMaxLineChars) end_of_file();
  if (digits_end == nullptr && line.text[0] == kDivertedGroupMark && translate_file.is_produced()) {
    return kMarkedGroup;
  }
  // A group code never fills a whole line buffer: such a line would come in
  // pieces and put every later line out of step.
  if (digits_end == nullptr || (piece && static_cast<std::size_t>(line.length) == kMaxLineChars)) {
    fatal_error(
        true, kInvalidCode,
        "read " + printed_text(line) + "as a group code on line " + std::to_string(lines_read) + "\n");
  }
  return static_cast<int>(parsed);
}

// Reads one blank-separated word of at most kDetectWordMax characters.
void GroupReader::read_word(std::string& word) {
  word.clear();
  int c = translate_file.get();
  while (c >= 0 && is_word_space(c)) c = translate_file.get();
  while (c >= 0 && !is_word_space(c)) {
    word.push_back(static_cast<char>(c));
    if (word.size() == kDetectWordMax) return;
    c = translate_file.get();
  }
}

void GroupReader::detect_binary_input(Line& work) {
  binary_input = false;
  lines_read = 0;
  translate_file.set_text_mode(true);
  if (!translate_file.seek(0)) fatal_error(false, "Cannot read TRANSLATE file");
  std::string words, word;
  for (int i = 0; i < 3; ++i) {
    read_word(word);
    if (i > 0) words.push_back(' ');
    words += word;
  }
  work.assign(words);
  binary_input = words.compare(0, kBinarySentinelWords, kBinarySentinel) == 0;
  translate_file.set_text_mode(!binary_input);
  if (!translate_file.seek(binary_input ? kBinaryHeaderSize : 0)) {
    fatal_error(false, "Cannot read TRANSLATE file");
  }
}

void GroupReader::read_produced(std::unique_ptr<ByteProducer> producer) {
  translate_file.open_producer(std::move(producer));
  binary_input = false;
  lines_read = 0;
}

// The plain path of read_code: ASCII lines, a code byte not held yet and
// diverted groups.
int GroupReader::read_code_generally(Line& line) {
  for (;;) {
    int code;
    if (binary_input) {
      code = read_byte();
      std::memcpy(line.text, kBinaryCodeLines.text[code], sizeof kBinaryCodeLines.text[code]);
      line.length = 4;
    } else {
      if (!read_text_line(line, &code)) {
        code = parse_code_line(line);
        if (code == kMarkedGroup) {
          divert_marked_group(line);
          continue;
        }
      }
    }
    if (filtered_code == -1 || code != filtered_code) return code;  // -1: nothing diverted
    if (diverted_to != nullptr) diverted_to->write(line);
    read_value(line, code);
    if (diverted_to != nullptr) diverted_to->write(line);
  }
}

// Writes the group whose marked code line `line` holds to the non-compatible
// file: the code line without its mark, then the value line, read in as
// many pieces as it comes in.
void GroupReader::divert_marked_group(Line& line) {
  if (diverted_to != nullptr) diverted_to->write(line.text + 1, static_cast<std::size_t>(line.length - 1));
  do {
    read_text_line(line);
    if (diverted_to != nullptr) diverted_to->write(line);
  } while (line.text[line.length - 1] != '\n');
}

std::size_t GroupReader::long_line_length(const char* p, std::size_t left) {
  if (left <= 16) return 0;
  const std::size_t limit = left < kMaxLineChars ? left : kMaxLineChars;
  const void* newline = std::memchr(p + 16, '\n', limit - 16);
  if (newline == nullptr) return 0;
  return static_cast<std::size_t>(static_cast<const char*>(newline) - p) + 1;
}

// ASCII lines, and the code of binary input that stands where -1 asks
// for one.
void GroupReader::read_value_generally(Line& line, int code) {
  if (!binary_input) {
    read_text_line(line);
  } else if (code == -1) {
    read_code(line);
  }
}

// ASCII lines, and binary integers whose bytes are not all held yet.
int GroupReader::read_int_value_generally(Line& line) {
  if (!binary_input) {
    read_text_line(line);
    return integer_value(line);
  }
  unsigned char bytes[2];
  read_bytes(bytes, 2);
  int value = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
  set_integer_line(line, value);
  return value;
}

// The bits of a real of binary input whose bytes are not all held yet.
std::uint64_t GroupReader::read_binary_real_bits() {
  unsigned char bytes[8];
  read_bytes(bytes, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return bits;
}

bool GroupReader::read_real_value(Line& line, double* number) {
  if (!binary_input) {
    read_text_line(line);
    parse_real(line, number);
    return false;
  }
  double value = read_binary_real();
  // Four decimals, the usual precision, with the formatter inline.
  *number = real_precision == 4 ? format_real_line_and_number_at<4>(line, value)
                                : format_real_line_and_number(line, value, real_precision);
  return real_precision >= 0 && real_precision <= 8 && value < kMaxSameTextValue &&
         value > -kMaxSameTextValue;
}

void GroupReader::read_real_number(Line& line, double* number) {
  if (!binary_input) {
    read_text_line(line);
    parse_real(line, number);
    return;
  }
  *number = real_as_written(read_binary_real(), real_precision);
}

// ASCII lines, and binary strings that the quick path of
// read_string_value does not take: long ones, ones that hold a line end,
// and ones whose bytes are not all held yet.
void GroupReader::read_string_value_generally(Line& line) {
  if (!binary_input) {
    read_text_line(line);
    return;
  }
  std::size_t kept = 0;
  for (std::size_t taken = 0; taken < kStringReadLimit; ++taken) {
    int c = read_byte();
    if (c == 0) break;
    // A line end inside a string would split its group in the ASCII
    // output: the input is not binary DXF of this release, or out of step.
    if (c == '\n' || c == '\r')
      fatal_error(true, kInvalidBinary, "read a binary string holding a line end\n");
    if (kept < kMaxStringChars) line.text[kept++] = static_cast<char>(c);
  }
  line.text[kept++] = '\n';
  line.text[kept] = '\0';
  line.length = static_cast<int>(kept);
}

}  // namespace travo
