// The extrusion and points of a later-release entity.
#include "later/extrusion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace travo {

// Reads points, directions and numbers from an entity's groups, with defaults for absent ones, and
// normalises angles.
Point3 record_extrusion(const EntityRecord& entity) {
  const auto [x, y, z] = entity.find_each<3>({210, 220, 230});
  return {EntityRecord::real_of(x, 0), EntityRecord::real_of(y, 0), EntityRecord::real_of(z, 1)};
}

Point3 record_point(const EntityRecord& entity, int x_code) {
  const auto [x, y, z] = entity.find_each<3>({x_code, x_code + 10, x_code + 20});
  return {EntityRecord::real_of(x, 0), EntityRecord::real_of(y, 0), EntityRecord::real_of(z, 0)};
}

bool read_real(const Group& group, double& value) {
  if (group.has_number()) {
    value = group.number;
    return true;
  }
  const char* text = group.value().c_str();
  char* end = nullptr;
  // strtod leaves errno alone on success, so an old ERANGE would look like a failure.
  errno = 0;
  const double read = std::strtod(text, &end);
  if (end == text || errno == ERANGE) return false;
  value = read;
  return true;
}

double normal_degrees(double angle) {
  const double reduced = std::fmod(angle, 360.0);
  const double positive = reduced < 0 ? reduced + 360 : reduced;
  // A tiny negative angle plus 360 can round to 360 itself, which becomes 0. Adding 0.0 turns -0,
  // as from -360, into 0.
  return positive >= 360 ? 0 : positive + 0.0;
}

}  // namespace travo
