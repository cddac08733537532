// MULTILEADER (MLEADER), which Release 9 does not have, as the LINEs and
// arrowheads of its leaders and its text as TEXT.
#ifndef TRAVO_LATER_ENTITY_MLEADER_H_
#define TRAVO_LATER_ENTITY_MLEADER_H_

#include <cstddef>
#include <vector>

#include "geometry/curve_math.h"
#include "later/conversion_settings.h"
#include "later/entity_leader.h"
#include "later/entity_mtext.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// One path of a multileader: its points in MleaderWork::points from
// `begin` up to `end`, then `join`, the point where a leader line meets
// its leader's landing. A leader line begins with an arrowhead; a dogleg
// does not.
struct MleaderPath {
  std::size_t begin;
  std::size_t end;
  Point3 join;
  bool arrowhead;
};

// Working storage of convert_mleader, kept by the caller and reused from
// one MULTILEADER to the next.
struct MleaderWork {
  EntityStyle style;
  std::vector<Point3> points;
  std::vector<MleaderPath> paths;
  std::vector<Point3> path;
  LeaderWork leader;
  EntityRecord text;
  MtextWork mtext;
};

// Returns false, writing nothing, for an entity that is neither MULTILEADER
// nor MLEADER. Otherwise takes it and returns true. From its context data
// ("300 CONTEXT_DATA{" to "301 }") it writes, with its layer, linetype and
// colour:
// - each leader line ("304 LEADER_LINE{": vertices 10) as LINEs from its
//   first vertex through the others to its leader's connection point
//   ("302 LEADER{": 10), splined for leader line type 2 (group 170 after
//   the context), none for type 0, with a filled arrowhead of the context's
//   arrowhead size (140) on its first vertex;
// - each leader's dogleg (291 1: from the connection point along 11 for
//   the length 40) as a LINE;
// - its text (290 1: contents 304, location 12, direction 13, normal 11,
//   width 43, alignment 171, height 41 of the context) as the TEXT lines
//   of the MTEXT it is (convert_mtext), its top left, centre or right at
//   the location as its alignment says.
// A multileader whose content is a block (296 1), whose context data does
// not end, whose text cannot be placed (height not positive, normal
// neither +Z nor -Z, a location that is not finite) or a point of which
// is not finite is moved whole (`as_read`) to the non-compatible file.
bool convert_mleader(const EntityRecord& entity, const EntityRecord& as_read,
                     const LaterConversionSettings& settings, MleaderWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MLEADER_H_
