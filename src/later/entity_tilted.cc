// Entities of a tilted extrusion in world coordinates.
#include "later/entity_tilted.h"

#include <string_view>

#include "geometry/circle_flattening.h"
#include "later/extrusion.h"

namespace travo {
namespace {

// How a tilted entity is written: as a chain of 3DLINEs, as one 3DFACE, or moved as read to the
// non-compatible file. With kNone, convert returns false and writes nothing.
enum class TiltedForm { kNone, kLines, kFace, kDiverted };

TiltedForm form_of(std::string_view name) {
  if (name == "CIRCLE" || name == "ARC") return TiltedForm::kLines;
  if (name == "TRACE" || name == "SOLID") return TiltedForm::kFace;
  if (name == "TEXT" || name == "ATTDEF" || name == "ATTRIB" || name == "SHAPE" || name == "INSERT") {
    return TiltedForm::kDiverted;
  }
  return TiltedForm::kNone;
}

}  // namespace

bool TiltedConverter::convert(const EntityRecord& entity, const EntityRecord& as_read, double tolerance,
                              LaterOutput& out) {
  const TiltedForm form = form_of(entity.name());
  const Point3 extrusion = record_extrusion(entity);
  Ocs ocs;
  // An extrusion along +Z or -Z has a sign of 1 or -1 and is declined here. `ocs` is filled on the
  // way for write_face; write_arc takes the extrusion itself.
  if (form == TiltedForm::kNone || z_extrusion_sign(extrusion) != 0 || !make_ocs(extrusion, ocs))
    return false;
  switch (form) {
    case TiltedForm::kLines:
      // write_arc fails before its first 3DLINE, so an entity moved here has left no part of a
      // chain in the drawing.
      if (!write_arc(entity, extrusion, tolerance, out)) out.divert_entity(as_read);
      break;
    case TiltedForm::kFace: write_face(entity, ocs, out); break;
    default:
      out.divert_entity(as_read);
      // Assigned for each entity moved whole, so a TEXT that comes after an INSERT without its
      // SEQEND clears the flag too.
      attributes_follow_ = entity.name() == "INSERT" && entity.integer(66, 0) == 1;
      break;
  }
  return true;
}

bool TiltedConverter::take_attribute(const EntityRecord& entity, const EntityRecord& as_read,
                                     LaterOutput& out) {
  if (!attributes_follow_) return false;
  const std::string_view name = entity.name();
  // Another entity here means the sequence broke off; the flag is cleared so that a later ATTRIB
  // is not taken for one of this INSERT's.
  if (name != "ATTRIB" && name != "SEQEND") {
    attributes_follow_ = false;
    return false;
  }
  out.divert_entity(as_read);
  if (name == "SEQEND") attributes_follow_ = false;
  return true;
}

bool TiltedConverter::write_arc(const EntityRecord& entity, const Point3& extrusion, double tolerance,
                                LaterOutput& out) {
  CircleArc arc;
  arc.centre = record_point(entity, 10);
  arc.radius = entity.real(40, 0);
  arc.full_circle = entity.name() == "CIRCLE";
  arc.start_angle = entity.real(50, 0);
  arc.end_angle = entity.real(51, 0);
  take_style(entity, style_);
  if (!flatten_circle_arc(arc, extrusion, tolerance, points_)) return false;
  // Each point after the first closes one line, so 9 points give 8 3DLINEs.
  for (std::size_t i = 1; i < points_.size(); ++i) write_3dline(style_, points_[i - 1], points_[i], out);
  return true;
}

void TiltedConverter::write_face(const EntityRecord& entity, const Ocs& ocs, LaterOutput& out) {
  // A SOLID is drawn 1-2-4-3 round, a 3DFACE 1-2-3-4; all corners lie at
  // the elevation of the first.
  const double elevation = entity.real(30, 0);
  const int corner_codes[4] = {10, 11, 13, 12};
  Point3 corners[4];
  for (int i = 0; i < 4; ++i) {
    // Without a group 13 the third corner serves twice, and the face runs 10, 11, 12, 12: a
    // triangle.
    const int code = entity.find(corner_codes[i]) != nullptr ? corner_codes[i] : 12;
    corners[i] = ocs_to_wcs(ocs, {entity.real(code, 0), entity.real(code + 10, 0), elevation});
  }
  take_style(entity, style_);
  write_3dface(style_, corners, out);
}

}  // namespace travo
