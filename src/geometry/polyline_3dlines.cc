// The 3D polyline conversion.
#include "geometry/polyline_3dlines.h"

#include "geometry/polyline_translation.h"
#include "run/console.h"
#include "translation/entity_filter.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"
#include "stream/value_parse.h"

namespace travo {

Vertex read_vertex() {
  show_status("VERTEX");
  Vertex vertex;
  for (;;) {
    int code = read_code(code_line);
    if (code == 0) return vertex;
    read_value(value_line, code);
    switch (code) {
      case 10: parse_real(value_line, &vertex.x); break;
      case 20: parse_real(value_line, &vertex.y); break;
      case 30: parse_real(value_line, &vertex.z); break;
      case 70: parse_int(value_line, &vertex.flags); break;
      default: break;
    }
  }
}

void write_3dline(double x1, double y1, double z1, double x2, double y2, double z2) {
  create_file.write("  0\n3DLINE\n  8\n");
  create_file.write(aux_line);
  // Arrays, not pointers: a literal of known length is copied inline.
  static constexpr char kCodes[6][5] = {" 10\n", " 20\n", " 30\n", " 11\n", " 21\n", " 31\n"};
  double values[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; ++i) {
    create_file.write(kCodes[i]);
    write_real(values[i], create_file);
  }
}

void discard_seqend() { filter_entity(0, NO_CODES, HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES); }

void pass_over_entity() { scan_to_marker("  0", false, false, -1); }

bool next_retained_vertex(bool spline_fit, Vertex* vertex) {
  for (;;) {
    read_string_value(code_line);
    int index = find_name(kEntityNameCount, code_line, ENTITY_NAMES.data());
    if (index == kSeqend) return false;
    if (index != kVertex) {
      pass_over_entity();
      continue;
    }
    *vertex = read_vertex();
    if (!(spline_fit && (vertex->flags & kVertexControlPoint))) return true;
  }
}

void polyline_to_3dlines(int flags, bool spline_fit) {
  show_status("3DLINE");
  long retained = 0;
  Vertex first, previous, vertex;
  while (next_retained_vertex(spline_fit, &vertex)) {
    if (retained == 0) {
      first = vertex;
    } else {
      write_3dline(previous.x, previous.y, previous.z, vertex.x, vertex.y, vertex.z);
    }
    previous = vertex;
    ++retained;
  }
  // A closed polyline without any retained vertex has nothing to close.
  if ((flags & kPolylineClosed) && retained > 0) {
    write_3dline(previous.x, previous.y, previous.z, first.x, first.y, first.z);
  }
  discard_seqend();
}

}  // namespace travo
