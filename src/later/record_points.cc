// Repeated points and numbers of an entity record.
#include "later/record_points.h"

#include <cstdlib>

#include "later/real_text.h"

namespace travo {

// Reads numbers and points out of an entity record's groups. collect_points passes the index of
// each X group to point_at, which reads coordinates through group_number. That takes the number a
// group already has, then tries the plain decimal reader, then strtod, which keeps a leading
// number: "12abc" gives 12, "abc" gives 0.
double group_number(const Group& group) {
  if (group.has_number()) return group.number;
  double plain;
  if (read_plain_decimal(group.value(), plain)) return plain;
  char* end = nullptr;
  const double value = std::strtod(group.value().c_str(), &end);
  return end == group.value().c_str() ? 0 : value;
}

Point3 point_at(const EntityRecord& entity, std::size_t index) {
  const int x_code = entity[index].code;
  Point3 p{group_number(entity[index]), 0, 0};
  // Y and Z may come in either order; with X code 10, groups 30 and 20 still fill both.
  for (std::size_t j = index + 1; j < entity.size() && j <= index + 2; ++j) {
    if (entity[j].code == x_code + 10) p.y = group_number(entity[j]);
    if (entity[j].code == x_code + 20) p.z = group_number(entity[j]);
  }
  return p;
}

void collect_points(const EntityRecord& entity, int x_code, std::size_t begin, std::size_t end,
                    std::vector<Point3>& out) {
  out.clear();
  // `end` bounds the X groups only: point_at may read the Y and Z of the last one beyond it.
  for (std::size_t i = begin; i < end && i < entity.size(); ++i) {
    if (entity[i].code == x_code) out.push_back(point_at(entity, i));
  }
}

std::size_t find_group(const EntityRecord& entity, std::size_t from, int code, std::string_view value) {
  for (std::size_t i = from; i < entity.size(); ++i) {
    if (entity[i].code == code && entity[i].value() == value) return i;
  }
  return entity.size();
}

}  // namespace travo
