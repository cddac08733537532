// The closed filled arrowhead of leaders, as a SOLID (or a 3DFACE out of
// the X/Y plane).
#ifndef TRAVO_LATER_ARROWHEAD_H_
#define TRAVO_LATER_ARROWHEAD_H_

#include "geometry/curve_math.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// The arrowhead's width across its base, as a share of its length.
constexpr double kArrowWidthShare = 1.0 / 3.0;

// Writes a filled triangle with its tip at `tip`, its base `size` back
// from the tip against `direction` (where the arrow points) and
// kArrowWidthShare of `size` wide, in the plane through `direction` across
// `normal`. In a plane parallel to X/Y it is a SOLID, else a 3DFACE; both
// repeat the third corner. Writes nothing for a size that is not positive
// or a direction of zero length.
void write_arrowhead(const EntityStyle& style, const Point3& tip, const Point3& direction,
                     const Point3& normal, double size, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ARROWHEAD_H_
