// Entities whose extrusion leans away from the Z axis, which Release 9
// cannot place in their own plane: written in world coordinates where an
// entity of Release 9 can hold them, else moved whole to the
// non-compatible file.
#ifndef TRAVO_LATER_ENTITY_TILTED_H_
#define TRAVO_LATER_ENTITY_TILTED_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

class TiltedConverter {
 public:
  // When the extrusion of `entity` is neither along +Z nor along -Z (and
  // has a length), writes it in world coordinates and returns true:
  // - CIRCLE and ARC as a chain of 3DLINEs within the chord tolerance
  //   `tolerance` (a user's, or 0 for the default for the circle's size),
  //   a circle closed on its first point (one without points, its radius
  //   not positive, is moved to the non-compatible file);
  // - TRACE and SOLID as one 3DFACE over the same corners;
  // - TEXT, ATTDEF, ATTRIB, SHAPE and INSERT, which need their own plane,
  //   moved whole (`as_read`) to the non-compatible file; an INSERT's
  //   ATTRIB entities and SEQEND follow it there (take_attribute).
  // The 3DLINEs and the 3DFACE keep the layer, linetype and colour; a
  // thickness is lost. Returns false, writing nothing, for any other
  // extrusion or entity type.
  bool convert(const EntityRecord& entity, const EntityRecord& as_read, double tolerance, LaterOutput& out);

  // After an INSERT with attributes was moved to the non-compatible file:
  // moves `as_read` there too and returns true for each ATTRIB and for the
  // SEQEND that ends them. Returns false for any other entity, and always
  // once the SEQEND has passed.
  bool take_attribute(const EntityRecord& entity, const EntityRecord& as_read, LaterOutput& out);

  // Forgets an INSERT whose SEQEND never came.
  void reset() { attributes_follow_ = false; }

 private:
  // False, writing nothing, for a circle or arc that has no points (a
  // radius not positive, a value not finite).
  bool write_arc(const EntityRecord& entity, const Point3& extrusion, double tolerance, LaterOutput& out);
  void write_face(const EntityRecord& entity, const Ocs& ocs, LaterOutput& out);

  bool attributes_follow_ = false;
  std::vector<Point3> points_;
  EntityStyle style_;
};

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_TILTED_H_
