// MLINE, which Release 9 does not have, as the LINEs of each of its
// elements.
#ifndef TRAVO_LATER_ENTITY_MLINE_H_
#define TRAVO_LATER_ENTITY_MLINE_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// MLINE flag (71) of a closed multiline.
constexpr long kMlineClosed = 2;

// Working storage of convert_mline, kept by the caller and reused from one
// MLINE to the next.
struct MlineWork {
  EntityStyle style;
  std::vector<Point3> locations;
  std::vector<Point3> miters;
  // The offset of each element along the miter, vertex by vertex.
  std::vector<double> offsets;
  std::vector<Point3> chain;
};

// Returns false, writing nothing, when `entity` is not an MLINE or its
// vertices do not read whole: at least two, each a location 11, a
// direction 12 and a miter direction 13 followed by the parameters of as
// many elements as group 73 says (74, a count, then that many 41, the
// first of them the element's offset along the miter; 75 and 42 for its
// fill). The walk then moves it whole to the non-compatible file.
// Otherwise writes each element as LINEs from its point at one vertex (the
// location plus the offset times the miter direction, all world points)
// to its point at the next, back to the first for a closed multiline (71
// bit 2), with the multiline's layer, linetype and colour, and returns
// true. The caps, fills and element colours of its style (an object of
// the drawing) and the breaks that later edits cut are not drawn.
bool convert_mline(const EntityRecord& entity, MlineWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MLINE_H_
