// The groups of a vertex's coordinates as the 3DLINE and 3DFACE conversions
// write them, made once however often the vertex is written.
#ifndef TRAVO_GEOMETRY_VERTEX_TEXT_H_
#define TRAVO_GEOMETRY_VERTEX_TEXT_H_

#include <cstdint>
#include <string_view>

#include "stream/decimal_text.h"
#include "translation/mesh_store.h"
#include "translation/translation.h"

namespace travo {

// One coordinate of a vertex as read from ASCII input: where the text of
// its value line has the shape fixed_text_of_value takes, the text that
// write_real writes for its number, without the newline; length 0 where
// the coordinate is to be written from its number.
struct CoordinateText {
  std::uint8_t length = 0;
  char text[kFixedDecimalRoom];
};

// Reads the value line of a coordinate group of ASCII input into
// value_line. Where its text gives the text write_real writes, that goes
// to *text and *value is left as it was: the number is not read. Otherwise
// text->length is set to 0 and *value to the number of the line, as
// read_real_number reads it; a line that holds no number leaves the number
// of the coordinate's earlier text, if it had one.
void read_coordinate_text(Translation& t, double* value, CoordinateText* text);

// The same for a value line of ASCII input that stands whole in the input
// (see read_plain_groups), ended by LF: it is copied into value_line only
// where its number is to be read.
void read_coordinate_text(Translation& t, std::string_view line, double* value, CoordinateText* text);

// The number whose text write_real writes is `text`.
double number_of_text(const CoordinateText& text);

// make_vertex_text for the coordinates `values`, where texts[axis] is not
// empty taken from it without formatting values[axis].
void make_vertex_text(const Translation& t, const double values[3], const CoordinateText texts[3],
                      VertexText* out);

// Makes the text of the vertex (x, y, z), each real with
// options.real_precision decimals as write_real writes it. A text is made
// only where its digits, the coordinate times 10^decimals rounded, are
// below 2^52: it is then also the text of the coordinate rounded to its
// decimals (real_as_written), so that reals of binary input may be given
// as read.
void make_vertex_text(const Translation& t, double x, double y, double z, VertexText* out);

// Copies the vertex text `text` (not empty) as corner `corner` to `out`,
// which must have room for kVertexTextSize bytes, and returns the end of
// the copy: the bytes write_vertex_text writes.
char* put_vertex_text(char* out, const VertexText& text, int corner);

// Writes the vertex whose text is `text` and whose numbers are (x, y, z) to
// the CREATE file as corner `corner` (0 to 3: groups 1c, 2c and 3c), the
// same bytes as a code line and write_real for each coordinate.
void write_vertex_text(Translation& t, const VertexText& text, int corner, double x, double y, double z);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_VERTEX_TEXT_H_
