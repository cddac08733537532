// Entities whose extrusion is -Z written in world coordinates, the same
// picture seen from above: the object X axis of such an entity is world
// -X and its object Z world -Z, so X and Z change sign, angles turn round
// and the X scale of an insert changes sign.
#ifndef TRAVO_LATER_ENTITY_MIRROR_H_
#define TRAVO_LATER_ENTITY_MIRROR_H_

#include "later/entity_record.h"
#include "later/later_output.h"

namespace travo {

// When `entity` is a CIRCLE, ARC, TRACE, SOLID, SHAPE, INSERT, POINT or
// LINE whose extrusion is -Z (within kZExtrusionTolerance), writes it in
// world coordinates without its extrusion groups and returns true;
// otherwise writes nothing and returns false. POINT and LINE hold world
// points already: only their thickness turns round.
bool convert_mirrored(const EntityRecord& entity, LaterOutput& out);

// Writes `entity` as convert_mirrored does, taking its extrusion to be -Z
// whatever its groups say; also for a 2D POLYLINE header and its VERTEX
// entities (bulges and tangents turned round), whose extrusion is the
// POLYLINE's. Returns false, writing nothing, for another type.
bool write_mirrored(const EntityRecord& entity, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MIRROR_H_
