// Tables and later dimensions written as INSERTs of their blocks.
#include "later/entity_block_picture.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "later/extrusion.h"

namespace travo {
namespace {

// Decides whether an entity is drawn through its own block, checks that the block and its
// placement can be used, and then writes an INSERT for it. Each check comes before the first group
// is written, so an entity goes whole either to the output or to the non-compatible file. The
// caller's work storage carries the style and the block name from the checks to the writing.
enum class Picture { kNone, kDimension, kTable };

Picture picture_kind(const EntityRecord& entity) {
  const std::string_view name = entity.name();
  if (name == "ARC_DIMENSION" || name == "LARGE_RADIAL_DIMENSION") return Picture::kDimension;
  if (name == "ACAD_TABLE") return Picture::kTable;
  // The mask drops the higher flag bits: 37 (32 + 5) gives kind 5 and is taken, 36 gives 4 and is
  // left alone. A missing group 70 counts as kind 0.
  if (name == "DIMENSION" && (entity.integer(70, 0) & kDimensionKindMask) > kLastRelease9DimensionKind) {
    return Picture::kDimension;
  }
  return Picture::kNone;
}

// The table's turn in degrees, from its horizontal direction.
double table_rotation(const EntityRecord& entity) {
  const double x = entity.real(11, 1), y = entity.real(21, 0);
  if (!std::isfinite(x) || !std::isfinite(y) || (x == 0 && y == 0)) return 0;
  // Gives exact angles along the X axis. It also catches a y of -0, for which atan2 with a
  // negative x would give -180.
  if (y == 0) return x < 0 ? 180 : 0;
  return normal_degrees(std::atan2(y, x) * 180 / std::numbers::pi);
}

void write_insert(const BlockPictureWork& work, Point3 at, double rotation, int z_sign, LaterOutput& out) {
  out.group(0, "INSERT");
  write_style(work.style, out);
  out.group(2, work.block.value());
  // Under extrusion -Z the entity's X and Z axes point against the world's, so (3, 2, 1) becomes
  // (-3, 2, -1). With X mirrored by the scale of -1, the turn must change sign too, or the picture
  // would lean the wrong way.
  if (z_sign < 0) at = {negated(at.x), at.y, negated(at.z)};
  write_point(10, at, out);
  if (z_sign < 0) {
    out.real(41, -1);
    out.real(43, -1);
    rotation = normal_degrees(negated(rotation));
  }
  if (rotation != 0) out.real(50, rotation);
}

}  // namespace

bool convert_block_picture(const EntityRecord& entity, const EntityRecord& as_read,
                           const LaterConversionSettings& settings, BlockPictureWork& work,
                           LaterOutput& out) {
  const Picture kind = picture_kind(entity);
  if (kind == Picture::kNone) return false;
  const Group* block = entity.find(2);
  const Point3 at = record_point(entity, kind == Picture::kTable ? 10 : 12);
  const int z_sign = z_extrusion_sign(record_extrusion(entity));
  if (block == nullptr || block->value().empty() || !is_finite(at) || z_sign == 0) {
    out.divert_entity(as_read);
    return true;
  }
  // Works on a copy, as map_name rewrites the value and entity is const.
  work.block = *block;
  if (entity.name() != "DIMENSION" && settings.names != nullptr)
    settings.names->map_name(NameKind::block, work.block);
  // Must follow the mapping, because the block is looked up under its mapped name.
  if (settings.blocks != nullptr && !settings.blocks->contains(work.block.value())) {
    out.divert_entity(as_read);
    return true;
  }
  take_style(entity, work.style);
  write_insert(work, at, kind == Picture::kTable ? table_rotation(entity) : 0, z_sign, out);
  return true;
}

}  // namespace travo
