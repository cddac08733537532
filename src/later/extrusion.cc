// The extrusion and points of a later-release entity.
#include "later/extrusion.h"

#include <cmath>

namespace travo {

Point3 record_extrusion(const EntityRecord& entity) {
  return {entity.real(210, 0), entity.real(220, 0), entity.real(230, 1)};
}

Point3 record_point(const EntityRecord& entity, int x_code) {
  return {entity.real(x_code, 0), entity.real(x_code + 10, 0), entity.real(x_code + 20, 0)};
}

double normal_degrees(double angle) {
  const double reduced = std::fmod(angle, 360.0);
  const double positive = reduced < 0 ? reduced + 360 : reduced;
  return positive >= 360 ? 0 : positive + 0.0;
}

}  // namespace travo
