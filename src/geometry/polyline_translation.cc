// The POLYLINE translator.
#include "geometry/polyline_translation.h"

#include "geometry/mesh_3dfaces.h"
#include "geometry/polyline_3dlines.h"
#include "geometry/spline_reduction.h"
#include "stream/format.h"
#include "stream/integer_text.h"
#include "stream/value_parse.h"
#include "translation/entity_filter.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

struct PolylineHeader {
  Line linetype_line;  // group 6, empty when absent
  Line colour_line;    // group 62, empty when absent
  int flags = 0;
  int counts[4] = {0, 0, 0, 0};  // groups 71 to 74: M, N, M density, N density
  bool reduce_spline = false;
};

// Takes what the conversions need from the header's groups. Group 70 may
// change `keep` and, for Release 2.6, lose its spline-fit bit.
void capture(Translation& t, int code, PolylineHeader& header, HandlerResult& keep) {
  switch (code) {
    case 6: header.linetype_line = t.value_line; break;
    case 8: t.aux_line = t.value_line; break;
    case 62: header.colour_line = t.value_line; break;
    case 70:
      parse_int(t.value_line, &header.flags);
      if (header.flags > 7) keep = HandlerResult::kWriteNothing;
      if (t.options.target_release == 26 && header.flags >= 4 && header.flags <= 7) {
        header.reduce_spline = true;
        header.flags -= kPolylineSplineFit;
        set_integer_line(t.value_line, header.flags);
        keep = HandlerResult::kWriteNothing;
      }
      break;
    case 71:
    case 72:
    case 73:
    case 74: parse_int(t.value_line, &header.counts[code - 71]); break;
    default: break;
  }
}

}  // namespace

HandlerResult translate_polyline(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                                 const CodeList& drop_codes, const CodeList& renumber_from,
                                 const CodeList& renumber_to) {
  const GroupLists lists = {&reject_codes, &drop_codes, &renumber_from, &renumber_to};
  PolylineHeader header;
  begin_entity(t);
  t.aux_line.assign("0\n");
  int code;
  while (read_entity_group(t, code)) {
    append_to_buffer(t.noncompatible_buffer, t.code_line);
    capture(t, code, header, keep);
    append_to_buffer(t.noncompatible_buffer, t.value_line);
    keep = filter_group(t, code, keep, lists);
  }
  // A polyline found not compatible goes whole to the non-compatible file,
  // its vertices after it, whatever conversion its flags would choose.
  if (!is_compatible(keep)) return keep;
  bool spline_fit = (header.flags & kPolylineSplineFit) != 0;
  if (header.reduce_spline) {
    reduce_spline_polyline(t);
    t.counts->note_converted("POLYLINE", "POLYLINE", 1);
  } else if (header.flags >= 8 && header.flags <= 15) {
    polyline_to_3dlines(t, header.flags, spline_fit);
  } else if (header.flags >= 16) {
    int m = spline_fit ? header.counts[2] : header.counts[0];
    int n = spline_fit ? header.counts[3] : header.counts[1];
    mesh_to_3dfaces(t, header.flags, spline_fit, m, n, header.colour_line, header.linetype_line);
  }
  return keep;
}

}  // namespace travo
