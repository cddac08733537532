// 2D polylines (POLYLINE, VERTEX..., SEQEND) whose extrusion is not +Z:
// mirrored into world coordinates for -Z, a chain of 3DLINEs for a tilted
// plane.
#ifndef TRAVO_LATER_ENTITY_POLYLINE2D_H_
#define TRAVO_LATER_ENTITY_POLYLINE2D_H_

#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/ocs_chain.h"
#include "later/world_entities.h"

namespace travo {

// POLYLINE flags of the polylines that are not 2D: a 3D polyline, a
// polygon mesh, a polyface mesh; all hold world points.
constexpr long kPolylineNot2d = 8 | 16 | 64;

class Polyline2dConverter {
 public:
  // When `polyline` is the POLYLINE of a 2D polyline whose extrusion is -Z
  // or tilted, starts taking its vertices and returns true: for -Z the
  // POLYLINE is written mirrored at once (write_mirrored), for a tilted
  // plane nothing is written for it. `tolerance` is the chord tolerance of
  // bulged segments (0: the default for each arc's size). Otherwise returns
  // false and changes nothing.
  bool begin(const EntityRecord& polyline, double tolerance, LaterOutput& out);

  // True between begin() and end().
  bool active() const { return mode_ != Mode::kNone; }

  // One VERTEX: written mirrored for -Z; for a tilted plane, the segment
  // that ends on it is written as 3DLINEs (see OcsChain) with the widths
  // of the vertex or else of the POLYLINE, the frame control points of a
  // spline-fit polyline passed over.
  void vertex(const EntityRecord& vertex, LaterOutput& out);

  // The SEQEND (or nullptr where the run of entities ended without one):
  // written for -Z (one of the POLYLINE's layer where none came); for a
  // tilted plane, the closing segment of a closed polyline is written
  // instead.
  void end(const EntityRecord* seqend, LaterOutput& out);

 private:
  enum class Mode { kNone, kMirrored, kTilted };
  Mode mode_ = Mode::kNone;
  bool closed_ = false;
  bool spline_fit_ = false;
  // The POLYLINE's widths (40, 41), for vertices without their own.
  double default_start_width_ = 0;
  double default_end_width_ = 0;
  EntityStyle style_;
  OcsChain chain_;
};

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_POLYLINE2D_H_
