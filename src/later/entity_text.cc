// Vertical alignment and extrusion -Z of TEXT, ATTDEF and ATTRIB.
#include "later/entity_text.h"

#include <string_view>

#include "geometry/curve_math.h"
#include "geometry/text_alignment.h"
#include "later/extrusion.h"

namespace travo {
namespace {

// The points, rotation and flags of a text as they are to be written.
struct PlacedText {
  Point3 insertion;
  Point3 alignment;
  double rotation = 0;
  long flags = 0;
  bool mirrored = false;
  int vertical_code = 0;
};

int vertical_code_of(std::string_view name) {
  if (name == "TEXT") return 73;
  if (name == "ATTDEF" || name == "ATTRIB") return 74;
  return 0;
}

// The text's points with its vertical alignment folded in, in the text's
// own plane.
void fold_points(const EntityRecord& entity, PlacedText& text) {
  text.insertion = record_point(entity, 10);
  text.alignment = entity.find(11) != nullptr ? record_point(entity, 11) : text.insertion;
  const TextPoints folded = fold_vertical_alignment(
      {text.insertion.x, text.insertion.y, text.alignment.x, text.alignment.y},
      static_cast<int>(entity.integer(72, 0)), static_cast<int>(entity.integer(text.vertical_code, 0)),
      entity.real(40, 0), text.rotation);
  text.insertion.x = folded.insertion_x;
  text.insertion.y = folded.insertion_y;
  text.alignment.x = folded.alignment_x;
  text.alignment.y = folded.alignment_y;
}

void mirror(PlacedText& text) {
  text.insertion = {negated(text.insertion.x), text.insertion.y, negated(text.insertion.z)};
  text.alignment = {negated(text.alignment.x), text.alignment.y, negated(text.alignment.z)};
  text.rotation = mirrored_angle(text.rotation);
  text.flags ^= kTextUpsideDown;
}

// Writes one group of the text as `text` places it, or nothing for a group
// that Release 9 does not have.
void write_group(const Group& group, const PlacedText& text, LaterOutput& out) {
  double value = 0;
  switch (group.code) {
    case 10: out.real(10, text.insertion.x + 0.0); return;
    case 20: out.real(20, text.insertion.y + 0.0); return;
    case 30: out.real(30, text.insertion.z + 0.0); return;
    case 11: out.real(11, text.alignment.x + 0.0); return;
    case 21: out.real(21, text.alignment.y + 0.0); return;
    case 31: out.real(31, text.alignment.z + 0.0); return;
    case 50: out.real(50, text.rotation); return;
    case 71: out.integer(71, text.flags); return;
    case 39:
      if (text.mirrored && read_real(group, value)) {
        out.real(39, negated(value));
        return;
      }
      break;
    default:
      if (group.code == text.vertical_code || is_extrusion_code(group.code)) return;
      break;
  }
  out.group(group.code, group.value());
}

// The groups a mirrored text needs that the drawing left at their defaults.
void write_missing(const EntityRecord& entity, const PlacedText& text, LaterOutput& out) {
  if (entity.find(11) == nullptr && entity.integer(72, 0) != 0) {
    out.real(11, text.alignment.x + 0.0);
    out.real(21, text.alignment.y + 0.0);
    out.real(31, text.alignment.z + 0.0);
  }
  if (!text.mirrored) return;
  if (entity.find(50) == nullptr) out.real(50, text.rotation);
  if (entity.find(71) == nullptr) out.integer(71, text.flags);
}

}  // namespace

bool convert_text(const EntityRecord& entity, LaterOutput& out) {
  PlacedText text;
  text.vertical_code = vertical_code_of(entity.name());
  if (text.vertical_code == 0) return false;
  const int sign = z_extrusion_sign(record_extrusion(entity));
  if (sign == 0 || (sign == 1 && entity.find(text.vertical_code) == nullptr)) return false;
  text.rotation = entity.real(50, 0);
  text.flags = entity.integer(71, 0);
  text.mirrored = sign == -1;
  fold_points(entity, text);
  if (text.mirrored) mirror(text);
  for (const Group& group : entity) write_group(group, text, out);
  write_missing(entity, text, out);
  return true;
}

}  // namespace travo
