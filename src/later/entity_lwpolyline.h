// LWPOLYLINE (Release 14 and later) written as the POLYLINE, VERTEX and
// SEQEND entities of a Release 10 2D polyline, or as 3DLINEs in a tilted
// plane.
#ifndef TRAVO_LATER_ENTITY_LWPOLYLINE_H_
#define TRAVO_LATER_ENTITY_LWPOLYLINE_H_

#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/ocs_chain.h"
#include "later/real_chars.h"
#include "later/world_entities.h"

namespace travo {

class LwpolylineConverter {
 public:
  // When `entity` is an LWPOLYLINE, writes it and returns true; false,
  // writing nothing, for another type.
  //
  // Extrusion +Z (or absent): a POLYLINE with the layer, linetype, colour
  // and thickness (39), "66" 1, the point (0, 0, elevation 38), the closed
  // flag (70 bit 1; the linetype generation bit 128 dropped) and the
  // constant width (43) as default start and end widths (40, 41); then one
  // VERTEX on the same layer for each 10/20 pair with its own widths
  // (40, 41) and bulge (42), its Z the elevation where that is not 0; then
  // a SEQEND. Extrusion -Z: the same in world coordinates (X, elevation,
  // thickness and bulges turn round). A tilted plane: a chain of 3DLINEs
  // within the chord tolerance `tolerance` (0: the default for each arc),
  // widths and thickness lost. An LWPOLYLINE without vertices, which draws
  // nothing, is moved as `as_read` to the non-compatible file.
  bool convert(const EntityRecord& entity, const EntityRecord& as_read, double tolerance, LaterOutput& out);

 private:
  // The vertex being read: its groups until the next 10 or the end (the
  // last of each code counts; a real that is absent is 0).
  struct PendingVertex {
    const Group* x = nullptr;
    const Group* y = nullptr;
    const Group* bulge = nullptr;
    const Group* start_width = nullptr;
    const Group* end_width = nullptr;
  };

  // The POLYLINE, its vertices and SEQEND of a polyline in a plane
  // parallel to X/Y.
  void write_polyline(const EntityRecord& entity, LaterOutput& out);
  // Each vertex of `entity` to take_vertex, in order.
  void take_vertices(const EntityRecord& entity, LaterOutput& out);
  void write_header(const EntityRecord& entity, LaterOutput& out);
  void write_vertex(const PendingVertex& vertex, LaterOutput& out);
  void take_vertex(const PendingVertex& vertex, LaterOutput& out);
  // The real of `group` (0 when absent) times `factor` (1 or -1) as
  // LaterOutput::real writes it: the group's own text when that is
  // already the text real() would write, which spares reading and
  // formatting it again, or that text made in `room` (kRealCharsRoom
  // bytes).
  static std::string_view real_text(const Group* group, int factor, char* room);

  int sign_ = 1;  // 1 for +Z, -1 for -Z, 0 for a tilted plane
  double elevation_ = 0;
  double constant_width_ = 0;
  char elevation_text_[kRealCharsRoom] = {};
  std::size_t elevation_length_ = 0;
  EntityStyle style_;
  OcsChain chain_;
};

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_LWPOLYLINE_H_
