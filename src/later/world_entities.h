// The entities that the conversions write in world coordinates (3DLINE,
// 3DFACE) and the layer, linetype and colour they carry over.
#ifndef TRAVO_LATER_WORLD_ENTITIES_H_
#define TRAVO_LATER_WORLD_ENTITIES_H_

#include <string>

#include "geometry/curve_math.h"
#include "later/entity_record.h"
#include "later/later_output.h"

namespace travo {

// The layer (8), linetype (6) and colour (62) of an entity, as texts; an
// absent linetype or colour is empty, an absent layer "0". The strings keep
// their storage from one entity to the next.
struct EntityStyle {
  std::string layer = "0";
  std::string linetype;
  std::string colour;
};

// Fills `style` from the groups of `entity`; a group it lacks takes the
// value of `fallback` when one is given, else the default.
void take_style(const EntityRecord& entity, EntityStyle& style, const EntityStyle* fallback = nullptr);

// Writes "8" and, when not empty, "6" and "62" of `style`, in that order.
void write_style(const EntityStyle& style, LaterOutput& out);

// Writes one 3DLINE from `a` to `b` with `style`.
void write_3dline(const EntityStyle& style, const Point3& a, const Point3& b, LaterOutput& out);

// Writes one 3DFACE with `style` and the four corners in order.
void write_3dface(const EntityStyle& style, const Point3 (&corners)[4], LaterOutput& out);

// Writes the groups x_code, x_code + 10 and x_code + 20 of `p`.
void write_point(int x_code, const Point3& p, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_WORLD_ENTITIES_H_
