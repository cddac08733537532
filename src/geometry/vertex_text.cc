// Vertex texts: three groups formatted once, written as any corner.
#include "geometry/vertex_text.h"

#include <cstring>

#include "stream/quick_fixed.h"
#include "stream/real_format.h"
#include "stream/value_parse.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

static_assert(3 * (5 + kMaxFixedDecimalChars + 2) <= kVertexTextSize, "three coordinates fit a vertex text");

// Arrays, not pointers: a literal of known length is copied inline.
constexpr char kCornerCodes[4][3][5] = {{" 10\n", " 20\n", " 30\n"},
                                        {" 11\n", " 21\n", " 31\n"},
                                        {" 12\n", " 22\n", " 32\n"},
                                        {" 13\n", " 23\n", " 33\n"}};

// The longest text the quick formatter writes for one real.
constexpr std::size_t kMaxQuickRealChars = 19;

// The quick formatter writes at most eight decimals and a whole part below
// 10^8; with seven decimals or fewer its digits are below 10^15 < 2^52,
// with eight they are where the value is below kMaxSameTextValue.
bool digits_below_2_to_52(double value, int precision) {
  return precision < 8 || (value < kMaxSameTextValue && value > -kMaxSameTextValue);
}

// Writes `value` at `p` as write_real writes it with `precision` decimals,
// for a vertex text that ends at `end`; returns its length, or 0 where the
// vertex is to be written group by group from its numbers.
std::size_t put_coordinate(char* p, const char* end, double value, int precision) {
  // Four decimals, the usual precision: the quick path inline, written in
  // place where the room it asks for is left. What it writes, at most 14
  // characters with digits below 10^12, passes the tests below.
  if (precision == 4 && end - p >= kQuickFixedRoom) {
    double digits;
    if (std::size_t n = format_fixed_quick_at<4>(p, value, &digits)) return n;
  }
  char digits[64];  // 48 for the formatter, the rest as slack
  const std::size_t n = format_fixed_quickly(digits, value, precision);
  if (n == 0 || n > kMaxQuickRealChars || !digits_below_2_to_52(value, precision)) return 0;
  std::memcpy(p, digits, n);
  return n;
}

}  // namespace

void read_coordinate_text(Translation& t, double* value, CoordinateText* text) {
  // A repeated coordinate: the number of the text before stands where
  // this line holds none.
  if (text->length > 0) *value = number_of_text(*text);
  t.reader.read_real_value(t.value_line);
  text->length =
      static_cast<std::uint8_t>(fixed_text_of_value(t.value_line, t.options.real_precision, text->text));
  if (text->length == 0) parse_real(t.value_line, value);
}

void read_coordinate_text(Translation& t, std::string_view line, double* value, CoordinateText* text) {
  if (text->length > 0) *value = number_of_text(*text);
  text->length = static_cast<std::uint8_t>(fixed_text_of_value(line, t.options.real_precision, text->text));
  if (text->length > 0) return;
  t.value_line.assign(line);
  parse_real(t.value_line, value);
}

double number_of_text(const CoordinateText& text) {
  Line line;
  line.assign(std::string_view(text.text, text.length));
  double value = 0.0;
  parse_real(line, &value);
  return value;
}

void make_vertex_text(const Translation& t, const double values[3], const CoordinateText texts[3],
                      VertexText* out) {
  char* p = out->text;
  for (int axis = 0; axis < 3; ++axis) {
    std::memcpy(p, " 10\r\n", 5);
    p[1] = static_cast<char>('1' + axis);
    out->code_digit[axis] = static_cast<std::uint8_t>(p - out->text + 2);
    p += 5;
    std::size_t n = texts[axis].length;
    if (n > 0) {
      // A copy of fixed length, done inline: the text has kTextSlack bytes
      // after it, and the vertex text room for the longest three.
      std::memcpy(p, texts[axis].text, kMaxFixedDecimalChars);
    } else if ((n = put_coordinate(p, out->text + kVertexTextSize, values[axis], t.options.real_precision)) ==
               0) {
      out->length = 0;
      return;
    }
    p[n] = '\r';
    p[n + 1] = '\n';
    p += n + 2;
  }
  out->length = static_cast<std::uint8_t>(p - out->text);
}

void make_vertex_text(const Translation& t, double x, double y, double z, VertexText* out) {
  const double values[3] = {x, y, z};
  const CoordinateText no_texts[3] = {};
  make_vertex_text(t, values, no_texts, out);
}

char* put_vertex_text(char* out, const VertexText& text, int corner) {
  std::memcpy(out, text.text, kVertexTextSize);
  for (int axis = 0; axis < 3; ++axis) out[text.code_digit[axis]] = static_cast<char>('0' + corner);
  return out + text.length;
}

void write_vertex_text(Translation& t, const VertexText& text, int corner, double x, double y, double z) {
  if (text.length == 0) {
    const double values[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
      t.create_file.write(kCornerCodes[corner][axis]);
      write_real(t, values[axis], t.create_file);
    }
    return;
  }
  char copy[kVertexTextSize];
  t.create_file.write_encoded(copy, static_cast<std::size_t>(put_vertex_text(copy, text, corner) - copy));
}

}  // namespace travo
