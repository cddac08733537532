// HATCH written as the SOLIDs or LINEs that draw its fill.
#include "later/entity_hatch.h"

#include <span>

#include "geometry/curve_math.h"
#include "later/entity_common.h"
#include "later/extrusion.h"
#include "later/group_cursor.h"
#include "later/hatch_pattern.h"
#include "later/text_styles.h"

namespace travo {
namespace {

constexpr std::string_view kSolidPattern = "SOLID";

// The index of the first group with `code`, or the record's size.
std::size_t index_of(const EntityRecord& entity, int code) {
  std::size_t i = 0;
  while (i < entity.size() && entity[i].code != code) ++i;
  return i;
}

bool is_solid_fill(const EntityRecord& entity) {
  const Group* name = entity.find(2);
  return entity.integer(70, 0) == 1 || (name != nullptr && same_name(name->value(), kSolidPattern));
}

// Mirrors the loops and pattern lines in X, from the object coordinates of
// extrusion -Z into world coordinates.
void mirror_in_x(HatchWork& work) {
  for (Point2& p : work.loops.points) p.x = -p.x;
  for (std::size_t i = 0; i < work.pattern_count; ++i) {
    PatternLine& line = work.pattern[i];
    line.angle = 180.0 - line.angle;
    line.base.x = -line.base.x;
    line.offset.x = -line.offset.x;
  }
}

// Reads the boundary, and the pattern of a pattern fill; false when the
// groups are not what they announce or a curve cannot be flattened.
bool read_hatch(const EntityRecord& entity, bool solid, double tolerance, HatchWork& work) {
  GroupCursor boundary(entity, index_of(entity, 91));
  if (!read_boundary(boundary, tolerance, work.boundary, work.loops)) return false;
  keep_styled_loops(entity.integer(75, kHatchStyleNormal), work.boundary, work.loops);
  work.pattern_count = 0;
  if (solid) return true;
  GroupCursor pattern(entity, index_of(entity, 78));
  return read_pattern_lines(pattern, work.pattern, work.pattern_count);
}

// Fills the area; false when a kernel refuses it, it draws nothing or it
// takes too many entities.
bool fill(bool solid, HatchWork& work) {
  work.solids.clear();
  work.segments.clear();
  if (work.loops.points.empty()) return false;
  std::span<const PatternLine> lines(work.pattern.data(), work.pattern_count);
  bool filled = solid ? fill_region(work.region, work.loops, work.solids)
                      : fill_pattern(work.pattern_scratch, work.loops, lines, work.segments);
  std::size_t entities = work.solids.size() + work.segments.size();
  return filled && entities > 0 && entities <= kMaxHatchEntities;
}

void write_point(int x_code, Point2 p, double elevation, LaterOutput& out) {
  out.real(x_code, p.x);
  out.real(x_code + 10, p.y);
  out.real(x_code + 20, elevation);
}

void write_fill(const EntityRecord& entity, const HatchWork& work, double elevation, LaterOutput& out) {
  for (const SolidCorners& solid : work.solids) {
    write_entity_start(entity, "SOLID", out);
    for (int corner = 0; corner < 4; ++corner)
      write_point(10 + corner, solid.corners[corner], elevation, out);
  }
  for (const Segment2& segment : work.segments) {
    write_entity_start(entity, "LINE", out);
    write_point(10, segment.start, elevation, out);
    write_point(11, segment.end, elevation, out);
  }
}

}  // namespace

bool convert_hatch(const EntityRecord& entity, const HatchSettings& settings, HatchWork& work,
                   LaterOutput& out) {
  if (entity.name() != "HATCH") return false;
  const int z_sign = z_extrusion_sign(record_extrusion(entity));
  const bool solid = is_solid_fill(entity);
  double elevation = 0.0;
  finite_real(entity, 30, elevation);
  bool drawn = z_sign != 0 && read_hatch(entity, solid, settings.chord_tolerance, work);
  if (drawn && z_sign < 0) mirror_in_x(work);
  drawn = drawn && fill(solid, work);
  if (!drawn) {
    out.divert_entity(settings.as_read != nullptr ? *settings.as_read : entity);
    return true;
  }
  write_fill(entity, work, z_sign * elevation, out);
  return true;
}

}  // namespace travo
