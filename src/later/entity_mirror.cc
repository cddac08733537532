// Entities of extrusion -Z in world coordinates.
#include "later/entity_mirror.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "later/extrusion.h"

namespace travo {
namespace {

// What one group becomes.
enum class MirrorOp {
  kKeep,
  kNegate,         // an X or Z of an object point, a thickness, a bulge, an X scale
  kMirrorAngle,    // a direction: 180 - angle
  kOppositeAngle,  // the rotation of a mirrored insert or shape: -angle
  kArcStart,       // an arc's start: 180 - its end angle
  kArcEnd,         // an arc's end: 180 - its start angle
  kDrop,           // the extrusion direction
};

struct CodeOp {
  int code;
  MirrorOp op;
};

// How the groups of one entity type change.
struct MirrorRule {
  std::string_view name;
  // Groups 10 to 13 and 30 to 33 are object coordinates (not so for POINT
  // and LINE, whose points are world points).
  bool object_points;
  std::array<CodeOp, 4> ops;
  // Scales that the entity may leave out (default 1) and that must then be
  // written as -1; 0 for none.
  std::array<int, 2> negated_defaults;
};

constexpr CodeOp kNone = {0, MirrorOp::kKeep};

// An insert's column spacing (44) runs along its X axis and turns round
// with it; its Z scale (43) turns round with object Z, so that the block's
// own Z and thickness still point away from the plane as they did.
constexpr MirrorRule kRules[] = {
    {"CIRCLE", true, {kNone, kNone, kNone, kNone}, {0, 0}},
    {"ARC", true, {{{50, MirrorOp::kArcStart}, {51, MirrorOp::kArcEnd}, kNone, kNone}}, {0, 0}},
    {"TRACE", true, {kNone, kNone, kNone, kNone}, {0, 0}},
    {"SOLID", true, {kNone, kNone, kNone, kNone}, {0, 0}},
    {"SHAPE", true, {{{41, MirrorOp::kNegate}, {50, MirrorOp::kOppositeAngle}, kNone, kNone}}, {41, 0}},
    {"INSERT",
     true,
     {{{41, MirrorOp::kNegate},
       {43, MirrorOp::kNegate},
       {44, MirrorOp::kNegate},
       {50, MirrorOp::kOppositeAngle}}},
     {41, 43}},
    {"POINT", false, {{{50, MirrorOp::kMirrorAngle}, kNone, kNone, kNone}}, {0, 0}},
    {"LINE", false, {kNone, kNone, kNone, kNone}, {0, 0}},
    {"POLYLINE", true, {kNone, kNone, kNone, kNone}, {0, 0}},
    {"VERTEX", true, {{{42, MirrorOp::kNegate}, {50, MirrorOp::kMirrorAngle}, kNone, kNone}}, {0, 0}},
};

const MirrorRule* find_rule(std::string_view name) {
  for (const MirrorRule& rule : kRules) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

MirrorOp op_of(const MirrorRule& rule, int code) {
  if (is_extrusion_code(code)) return MirrorOp::kDrop;
  if (code == 39) return MirrorOp::kNegate;
  for (const CodeOp& op : rule.ops) {
    if (op.code == code && code != 0) return op.op;
  }
  const bool object_x = code >= 10 && code <= 13;
  const bool object_z = code >= 30 && code <= 33;
  return rule.object_points && (object_x || object_z) ? MirrorOp::kNegate : MirrorOp::kKeep;
}

// The new value of a group whose value reads as `value`.
double changed_value(const EntityRecord& entity, MirrorOp op, double value) {
  switch (op) {
    case MirrorOp::kNegate: return negated(value);
    case MirrorOp::kMirrorAngle: return mirrored_angle(value);
    case MirrorOp::kOppositeAngle: return normal_degrees(negated(value));
    case MirrorOp::kArcStart: return mirrored_angle(entity.real(51, 0));
    case MirrorOp::kArcEnd: return mirrored_angle(entity.real(50, 0));
    default: return value;
  }
}

// Writes `group` as `op` makes it; a value that does not read as a number
// is written as it was.
void write_group(const EntityRecord& entity, const Group& group, MirrorOp op, LaterOutput& out) {
  double value = 0;
  if (op == MirrorOp::kDrop) return;
  if (op == MirrorOp::kKeep || !read_real(group, value)) {
    out.group(group.code, group.value());
    return;
  }
  out.real(group.code, changed_value(entity, op, value));
}

}  // namespace

bool write_mirrored(const EntityRecord& entity, LaterOutput& out) {
  const MirrorRule* rule = find_rule(entity.name());
  if (rule == nullptr) return false;
  for (const Group& group : entity) write_group(entity, group, op_of(*rule, group.code), out);
  for (int code : rule->negated_defaults) {
    if (code != 0 && entity.find(code) == nullptr) out.real(code, -1.0);
  }
  return true;
}

bool convert_mirrored(const EntityRecord& entity, LaterOutput& out) {
  const std::string_view name = entity.name();
  if (name == "POLYLINE" || name == "VERTEX") return false;
  if (z_extrusion_sign(record_extrusion(entity)) != -1) return false;
  return write_mirrored(entity, out);
}

}  // namespace travo
