// The extrusion and points of a later-release entity.
#include "later/extrusion.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace travo {

Point3 record_extrusion(const EntityRecord& entity) {
  return {entity.real(210, 0), entity.real(220, 0), entity.real(230, 1)};
}

Point3 record_point(const EntityRecord& entity, int x_code) {
  return {entity.real(x_code, 0), entity.real(x_code + 10, 0), entity.real(x_code + 20, 0)};
}

bool read_real(const Group& group, double& value) {
  if (group.has_number()) {
    value = group.number;
    return true;
  }
  const char* text = group.value().c_str();
  char* end = nullptr;
  errno = 0;
  const double read = std::strtod(text, &end);
  if (end == text || errno == ERANGE) return false;
  value = read;
  return true;
}

double normal_degrees(double angle) {
  const double reduced = std::fmod(angle, 360.0);
  const double positive = reduced < 0 ? reduced + 360 : reduced;
  return positive >= 360 ? 0 : positive + 0.0;
}

}  // namespace travo
