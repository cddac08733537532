// 3DLINE and 3DFACE entities written by the conversions.
#include "later/world_entities.h"

#include <string_view>

namespace travo {

namespace {

// Sets `into` to the value of `group`, else (nullptr) to `fallback`.
void take_value(const Group* group, std::string& into, std::string_view fallback) {
  if (group != nullptr) {
    into.assign(group->value());
  } else {
    into.assign(fallback);
  }
}

}  // namespace

void take_style(const EntityRecord& entity, EntityStyle& style, const EntityStyle* fallback) {
  // The pointers come back in the order of the codes asked for, and a group the entity lacks is
  // nullptr.
  const auto [layer, linetype, colour] = entity.find_each<3>({8, 6, 62});
  // The cast makes both arms a string_view; with a std::string in one arm, a temporary string
  // would be built.
  take_value(layer, style.layer, fallback != nullptr ? std::string_view(fallback->layer) : "0");
  take_value(linetype, style.linetype, fallback != nullptr ? std::string_view(fallback->linetype) : "");
  take_value(colour, style.colour, fallback != nullptr ? std::string_view(fallback->colour) : "");
}

void write_style(const EntityStyle& style, LaterOutput& out) {
  // The layer is written whatever it holds, while an empty linetype or colour gives no group at
  // all.
  out.group(8, style.layer);
  if (!style.linetype.empty()) out.group(6, style.linetype);
  if (!style.colour.empty()) out.group(62, style.colour);
}

void write_point(int x_code, const Point3& p, LaterOutput& out) {
  // Adding 0.0 turns -0.0 into 0.0 and changes no other number.
  out.real(x_code, p.x + 0.0);
  out.real(x_code + 10, p.y + 0.0);
  out.real(x_code + 20, p.z + 0.0);
}

void write_3dline(const EntityStyle& style, const Point3& a, const Point3& b, LaterOutput& out) {
  out.group(0, "3DLINE");
  write_style(style, out);
  write_point(10, a, out);
  // The start takes 10, 20 and 30, the end 11, 21 and 31.
  write_point(11, b, out);
}

void write_3dface(const EntityStyle& style, const Point3 (&corners)[4], LaterOutput& out) {
  out.group(0, "3DFACE");
  write_style(style, out);
  // The last corner takes 13, 23 and 33.
  for (int i = 0; i < 4; ++i) write_point(10 + i, corners[i], out);
}

}  // namespace travo
