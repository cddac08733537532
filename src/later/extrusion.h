// The extrusion of a later-release entity, its points, and the values that
// an extrusion along -Z turns round when the entity is written in world
// coordinates.
#ifndef TRAVO_LATER_EXTRUSION_H_
#define TRAVO_LATER_EXTRUSION_H_

#include "geometry/curve_math.h"
#include "later/entity_record.h"

namespace travo {

// The groups of the extrusion direction, which Release 9 does not have.
inline bool is_extrusion_code(int code) { return code == 210 || code == 220 || code == 230; }

// The extrusion direction of `entity` (210, 220, 230), (0, 0, 1) where the
// groups are absent.
Point3 record_extrusion(const EntityRecord& entity);

// The point whose X is group `x_code` and whose Y and Z are the groups 10
// and 20 above it (10, 20, 30 for x_code 10); 0 for a missing coordinate.
Point3 record_point(const EntityRecord& entity, int x_code);

// Reads the value of `group` as a number into `value`; false, `value`
// untouched, when it does not read as one.
bool read_real(const Group& group, double& value);

// -value, never -0 (so that 0 is written "0").
inline double negated(double value) { return 0.0 - value; }

// An angle in degrees brought into [0, 360).
double normal_degrees(double angle);

// Under an extrusion along -Z the object X axis is world -X: a direction at
// `angle` degrees in object coordinates lies at 180 - angle in the world.
inline double mirrored_angle(double angle) { return normal_degrees(180 - angle); }

}  // namespace travo

#endif  // TRAVO_LATER_EXTRUSION_H_
