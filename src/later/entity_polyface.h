// Polyface meshes (POLYLINE flag 64) written as one 3DFACE per face record.
#ifndef TRAVO_LATER_ENTITY_POLYFACE_H_
#define TRAVO_LATER_ENTITY_POLYFACE_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// POLYLINE flag of a polyface mesh.
constexpr long kPolylinePolyface = 64;
// VERTEX flags: a vertex of a polygon or polyface mesh (64), of a polyface
// mesh (128). A position vertex has both, a face record only 128.
constexpr long kVertexMeshPoint = 64;
constexpr long kVertexPolyface = 128;

// Turns a polyface mesh, fed entity by entity as a drawing holds it, into
// 3DFACE entities written as the face records come. The position vertices
// are held (their storage reused from mesh to mesh); nothing else is.
class PolyfaceConverter {
 public:
  // When `polyline` is the POLYLINE of a polyface mesh, starts holding its
  // mesh and returns true; nothing is written for the POLYLINE. Otherwise
  // returns false and changes nothing.
  bool begin(const EntityRecord& polyline);

  // True between begin() and end().
  bool active() const { return active_; }

  // Takes one VERTEX of the mesh. A position vertex is held. A face record
  // becomes one 3DFACE on `out`: its corners are the vertices its groups 71
  // to 74 name (1-based; negative, the edge after it is invisible, which
  // Release 9 cannot show; 0, no corner), a three-sided face repeats its
  // third corner as the fourth; its layer, linetype and colour are its own,
  // else the POLYLINE's. A face record that names no corner or a vertex not
  // read is moved whole, as `as_read`, to the non-compatible file.
  void vertex(const EntityRecord& vertex, const EntityRecord& as_read, LaterOutput& out);

  // Ends the mesh at its SEQEND (or where its run of entities ends); the
  // SEQEND itself is not written.
  void end() { active_ = false; }

 private:
  void write_face(const EntityRecord& face, const EntityRecord& as_read, LaterOutput& out);

  bool active_ = false;
  std::vector<Point3> points_;
  EntityStyle polyline_style_;
  EntityStyle face_style_;
};

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_POLYFACE_H_
