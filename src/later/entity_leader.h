// LEADER, which Release 9 does not have, as LINEs along its vertices and a
// filled arrowhead.
#ifndef TRAVO_LATER_ENTITY_LEADER_H_
#define TRAVO_LATER_ENTITY_LEADER_H_

#include <vector>

#include "geometry/curve_math.h"
#include "geometry/spline_fitting.h"
#include "later/conversion_settings.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// Working storage of convert_leader, kept by the caller and reused from one
// LEADER to the next.
struct LeaderWork {
  EntityStyle style;
  std::vector<Point3> vertices;
  std::vector<Point3> points;
  FittedSpline fitted;
};

// Writes the path of a leader through `vertices` (world points, at least
// two) as LINEs with `style`: straight from vertex to vertex, or for
// `splined` along the cubic through them that leaves the first along the
// first segment and reaches the last along the last, within `tolerance`
// (a user's chord tolerance, or 0 for the default for the vertices'
// extent). Returns false, writing nothing, when the path cannot be drawn.
bool write_leader_path(const EntityStyle& style, const std::vector<Point3>& vertices, bool splined,
                       double tolerance, LeaderWork& work, LaterOutput& out);

// Returns false, writing nothing, when `entity` is not a LEADER or has
// fewer than two vertices (10/20/30) or a vertex that is not finite: the
// walk then moves it whole to the non-compatible file. Otherwise writes,
// with the leader's layer, linetype and colour, and returns true:
// - its path as LINEs (write_leader_path; 72 = 1 is a splined path);
// - for a leader whose text lies above its line (DIMTAD not 0) with a
//   hookline (75 = 1) to a text annotation (73 = 0) of width 41, the line
//   under the text: from the last vertex along the horizontal direction
//   211/221/231 (against it for 74 = 0) for the text gap plus the width;
// - unless 71 is 0, a filled arrowhead (write_arrowhead) with its tip on
//   the first vertex, pointing away from the second, DIMASZ times DIMSCALE
//   long: the leader's own overrides (dimension_variables), else those of
//   settings.dimensions.
// Its text is an MTEXT of its own, converted as MTEXT.
bool convert_leader(const EntityRecord& entity, const LaterConversionSettings& settings, LeaderWork& work,
                    LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_LEADER_H_
