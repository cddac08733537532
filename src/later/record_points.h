// The repeated points and numbers of a later-release entity: the vertices
// of a leader, the control points of a spline, its knots.
#ifndef TRAVO_LATER_RECORD_POINTS_H_
#define TRAVO_LATER_RECORD_POINTS_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"

namespace travo {

// The value of `group` as a number; 0 when it does not read as one.
double group_number(const Group& group);

// The point whose X is the group at `index`, its Y and Z the groups with
// the X's code plus 10 and plus 20 among the two that follow it; a missing
// coordinate is 0.
Point3 point_at(const EntityRecord& entity, std::size_t index);

// Fills `out` (cleared first) with the points whose X group is `x_code`,
// in order, among the groups from `begin` up to (not including) `end`.
void collect_points(const EntityRecord& entity, int x_code, std::size_t begin, std::size_t end,
                    std::vector<Point3>& out);

// The index of the first group at or after `from` with `code` and `value`;
// entity.size() when there is none.
std::size_t find_group(const EntityRecord& entity, std::size_t from, int code, std::string_view value);

}  // namespace travo

#endif  // TRAVO_LATER_RECORD_POINTS_H_
