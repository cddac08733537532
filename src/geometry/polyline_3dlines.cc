// The 3D polyline conversion.
#include "geometry/polyline_3dlines.h"

#include <cstring>

#include "geometry/polyline_translation.h"
#include "geometry/vertex_text.h"
#include "stream/real_format.h"
#include "stream/text_scan.h"
#include "stream/value_parse.h"
#include "translation/entity_filter.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"
#include "translation/marker_scan.h"
#include "translation/tables.h"

namespace travo {

namespace {

// The coordinates of a vertex as its groups give them. In ASCII input a
// coordinate whose text shows what write_real writes is kept as that text
// and its number is not read.
struct VertexCoordinates {
  double values[3] = {0.0, 0.0, 0.0};
  CoordinateText texts[3];
};

void read_coordinate(Translation& t, VertexCoordinates& coordinates, int axis) {
  if (t.reader.binary_input) {
    t.reader.read_real_as_read(t.value_line, &coordinates.values[axis]);
  } else {
    read_coordinate_text(t, &coordinates.values[axis], &coordinates.texts[axis]);
  }
}

// Makes the vertex's text and sets its numbers: where the text is made,
// the reals as read (those of binary input, which its text stands for);
// where it is not, the numbers it is written from, which a coordinate
// kept as text gives by that text.
void finish_vertex(const Translation& t, VertexCoordinates& coordinates, Vertex& vertex, VertexText& text) {
  make_vertex_text(t, coordinates.values, coordinates.texts, &text);
  double* values = coordinates.values;
  if (text.length == 0) {
    for (int axis = 0; axis < 3; ++axis) {
      if (coordinates.texts[axis].length > 0) values[axis] = number_of_text(coordinates.texts[axis]);
    }
    if (t.reader.binary_input) {
      for (int axis = 0; axis < 3; ++axis)
        values[axis] = real_as_written(values[axis], t.reader.real_precision);
    }
  }
  vertex.x = values[0];
  vertex.y = values[1];
  vertex.z = values[2];
}

// Takes what the vertex needs of a group that stands whole in the input.
void take_plain_vertex_group(Translation& t, const PlainGroup& group, VertexCoordinates& coordinates,
                             Vertex& vertex) {
  const int code = group.code;
  if (code == 10 || code == 20 || code == 30) {
    const int axis = code / 10 - 1;
    read_coordinate_text(t, group.value_text(), &coordinates.values[axis], &coordinates.texts[axis]);
  } else if (code == 70) {
    parse_int(group.value_text(), &vertex.flags);
  }
}

}  // namespace

void read_vertex(Translation& t, Vertex* read, VertexText* text) {
  t.status.show_status("VERTEX");
  // The vertex is made where it is wanted, not copied there: its text,
  // just written in narrow pieces, would be read back at once in wide ones.
  Vertex& vertex = *read;
  vertex.flags = 0;  // finish_vertex sets the rest
  VertexCoordinates coordinates;
  // The groups as read_entity_group reads them; the coordinates only as
  // their texts or values, since the text written is made from them.
  // Groups held whole in the input are looked at where they stand.
  int code;
  for (;;) {
    t.reader.read_plain_groups(
        [&](const PlainGroup& group) { take_plain_vertex_group(t, group, coordinates, vertex); });
    if ((code = t.reader.read_code(t.code_line)) == 0) break;
    switch (code) {
      case 10: read_coordinate(t, coordinates, 0); break;
      case 20: read_coordinate(t, coordinates, 1); break;
      case 30: read_coordinate(t, coordinates, 2); break;
      case 70: t.reader.read_int_number(t.value_line, &vertex.flags); break;
      default: t.reader.pass_over_value(t.value_line, code); break;
    }
  }
  finish_vertex(t, coordinates, vertex, text != nullptr ? *text : vertex.text);
}

void write_3dline(Translation& t, double x1, double y1, double z1, double x2, double y2, double z2) {
  Vertex start{0, x1, y1, z1, {}}, end{0, x2, y2, z2, {}};
  make_vertex_text(t, x1, y1, z1, &start.text);
  make_vertex_text(t, x2, y2, z2, &end.text);
  write_3dline(t, start, end);
}

void write_3dline(Translation& t, const Vertex& start, const Vertex& end) {
  if (start.text.length > 0 && end.text.length > 0) {  // the usual case: one write
    char text[sizeof "  0\r\n3DLINE\r\n  8\r\n" + 2 * kLineSize + kTextSlack + 2 * kVertexTextSize];
    constexpr char kHead[] = "  0\r\n3DLINE\r\n  8\r\n";
    std::memcpy(text, kHead, sizeof kHead - 1);
    char* p = text + sizeof kHead - 1;
    p += copy_as_crlf(p, t.aux_line.text, static_cast<std::size_t>(t.aux_line.length));
    p = put_vertex_text(p, start.text, 0);
    p = put_vertex_text(p, end.text, 1);
    t.create_file.write_encoded(text, static_cast<std::size_t>(p - text));
    return;
  }
  t.create_file.write("  0\n3DLINE\n  8\n");
  t.create_file.write(t.aux_line);
  write_vertex_text(t, start.text, 0, start.x, start.y, start.z);
  write_vertex_text(t, end.text, 1, end.x, end.y, end.z);
}

void discard_seqend(Translation& t) {
  filter_entity(t, HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES);
}

void pass_over_entity(Translation& t) { scan_to_marker(t, "  0", false, false, -1); }

namespace {

constexpr std::string_view kVertexLine = "VERTEX\n";
constexpr std::string_view kSeqendLine = "SEQEND\n";

int find_entity_name(const Translation& t, std::string_view line) { return t.entity_names.find(line); }

}  // namespace

PolylineNames::PolylineNames(const Translation& t)
    : t_(t), vertex_(find_entity_name(t, kVertexLine)), seqend_(find_entity_name(t, kSeqendLine)) {}

int PolylineNames::find(const Line& line) const {
  if (line.view() == kVertexLine) return vertex_;
  if (line.view() == kSeqendLine) return seqend_;
  return find_entity_name(t_, line.view());
}

bool next_retained_vertex(Translation& t, bool spline_fit, Vertex* vertex) {
  return next_retained_vertex(t, PolylineNames(t), spline_fit, vertex);
}

bool next_retained_vertex(Translation& t, const PolylineNames& names, bool spline_fit, Vertex* vertex,
                          VertexText* text) {
  for (;;) {
    t.reader.read_string_value(t.code_line);
    int index = names.find(t.code_line);
    if (index == kSeqend) return false;
    if (index != kVertex) {
      pass_over_entity(t);
      continue;
    }
    read_vertex(t, vertex, text);
    if (!(spline_fit && (vertex->flags & kVertexControlPoint))) return true;
  }
}

void polyline_to_3dlines(Translation& t, int flags, bool spline_fit) {
  t.status.show_status("3DLINE");
  long retained = 0;
  long written = 0;
  // Each vertex's text is made once, when it is read, and serves as the
  // end of one 3DLINE and the start of the next: vertices[current] is the
  // vertex just read, the other slot the one before it.
  Vertex first, vertices[2];
  int current = 0;
  const PolylineNames names(t);
  while (next_retained_vertex(t, names, spline_fit, &vertices[current])) {
    const Vertex& vertex = vertices[current];
    if (retained == 0) {
      first = vertex;
    } else {
      write_3dline(t, vertices[current ^ 1], vertex);
      ++written;
    }
    current ^= 1;
    ++retained;
  }
  // A closed polyline without any retained vertex has nothing to close.
  if ((flags & kPolylineClosed) && retained > 0) {
    write_3dline(t, vertices[current ^ 1], first);
    ++written;
  }
  t.counts->note_converted("POLYLINE", "3DLINE", written);
  discard_seqend(t);
}

}  // namespace travo
