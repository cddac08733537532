// The 3D polyline conversion.
#include "geometry/polyline_3dlines.h"

#include "geometry/polyline_translation.h"
#include "stream/value_parse.h"
#include "translation/entity_filter.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"
#include "translation/marker_scan.h"
#include "translation/tables.h"

namespace travo {

Vertex read_vertex(Translation& t) {
  t.status.show_status("VERTEX");
  Vertex vertex;
  int code;
  while (read_entity_group(t, code)) {
    switch (code) {
      case 10: parse_real(t.value_line, &vertex.x); break;
      case 20: parse_real(t.value_line, &vertex.y); break;
      case 30: parse_real(t.value_line, &vertex.z); break;
      case 70: parse_int(t.value_line, &vertex.flags); break;
      default: break;
    }
  }
  return vertex;
}

void write_3dline(Translation& t, double x1, double y1, double z1, double x2, double y2, double z2) {
  t.create_file.write("  0\n3DLINE\n  8\n");
  t.create_file.write(t.aux_line);
  // Arrays, not pointers: a literal of known length is copied inline.
  static constexpr char kCodes[6][5] = {" 10\n", " 20\n", " 30\n", " 11\n", " 21\n", " 31\n"};
  double values[6] = {x1, y1, z1, x2, y2, z2};
  for (int i = 0; i < 6; ++i) {
    t.create_file.write(kCodes[i]);
    write_real(t, values[i], t.create_file);
  }
}

void discard_seqend(Translation& t) {
  filter_entity(t, HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES);
}

void pass_over_entity(Translation& t) { scan_to_marker(t, "  0", false, false, -1); }

bool next_retained_vertex(Translation& t, bool spline_fit, Vertex* vertex) {
  for (;;) {
    t.reader.read_string_value(t.code_line);
    int index = t.entity_names.find(t.code_line);
    if (index == kSeqend) return false;
    if (index != kVertex) {
      pass_over_entity(t);
      continue;
    }
    *vertex = read_vertex(t);
    if (!(spline_fit && (vertex->flags & kVertexControlPoint))) return true;
  }
}

void polyline_to_3dlines(Translation& t, int flags, bool spline_fit) {
  t.status.show_status("3DLINE");
  long retained = 0;
  long written = 0;
  Vertex first, previous, vertex;
  while (next_retained_vertex(t, spline_fit, &vertex)) {
    if (retained == 0) {
      first = vertex;
    } else {
      write_3dline(t, previous.x, previous.y, previous.z, vertex.x, vertex.y, vertex.z);
      ++written;
    }
    previous = vertex;
    ++retained;
  }
  // A closed polyline without any retained vertex has nothing to close.
  if ((flags & kPolylineClosed) && retained > 0) {
    write_3dline(t, previous.x, previous.y, previous.z, first.x, first.y, first.z);
    ++written;
  }
  t.counts->note_converted("POLYLINE", "3DLINE", written);
  discard_seqend(t);
}

}  // namespace travo
