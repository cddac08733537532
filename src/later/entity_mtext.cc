// MTEXT written as one TEXT for each of its lines.
#include "later/entity_mtext.h"

#include <cmath>
#include <numbers>

#include "geometry/curve_math.h"
#include "geometry/mtext_codes.h"
#include "later/entity_common.h"
#include "later/entity_text.h"
#include "later/extrusion.h"
#include "later/mtext_text.h"

namespace travo {
namespace {

constexpr std::string_view kStandardStyle = "STANDARD";

// A direction in the plane of the text: a unit vector and its angle in
// degrees, from 0 up to 360.
struct Direction {
  double x;
  double y;
  double degrees;
};

double normalised_degrees(double degrees) {
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0.0) degrees += 360.0;
  return degrees >= 360.0 ? 0.0 : degrees;
}

// The direction at `degrees`, exact at the quarter turns.
Direction direction_at(double degrees) {
  degrees = normalised_degrees(degrees);
  if (degrees == 0.0) return {1.0, 0.0, 0.0};
  if (degrees == 90.0) return {0.0, 1.0, 90.0};
  if (degrees == 180.0) return {-1.0, 0.0, 180.0};
  if (degrees == 270.0) return {0.0, -1.0, 270.0};
  double radians = degrees * std::numbers::pi / 180.0;
  return {std::cos(radians), std::sin(radians), degrees};
}

// The direction of the vector (x, y), finite and not zero; its angle exact
// along the axes.
Direction direction_of(double x, double y) {
  double length = std::hypot(x, y);
  double degrees = y == 0.0   ? (x > 0.0 ? 0.0 : 180.0)
                   : x == 0.0 ? (y > 0.0 ? 90.0 : 270.0)
                              : normalised_degrees(std::atan2(y, x) * 180.0 / std::numbers::pi);
  return {x / length, y / length, degrees};
}

// Group 50, the rotation in degrees: the first 50 before the column groups
// (75 and 76 on), whose 50s are column heights. 0 when there is none.
double mtext_rotation(const EntityRecord& entity) {
  for (const Group& group : entity) {
    if (group.code == 75 || group.code == 76) break;
    if (group.code == 50) {
      double degrees = 0.0;
      finite_real(group, degrees);
      return degrees;
    }
  }
  return 0.0;
}

// The world direction of the text's baselines: the vector 11/21 where it
// has one that is not zero, else the rotation about the extrusion, whose
// object X axis is world -X under extrusion -Z (`z_sign` -1).
Direction text_direction(const EntityRecord& entity, int z_sign) {
  double x = 0.0, y = 0.0;
  if (finite_real(entity, 11, x) && finite_real(entity, 21, y) && std::isfinite(std::hypot(x, y)) &&
      (x != 0.0 || y != 0.0)) {
    return direction_of(x, y);
  }
  double rotation = mtext_rotation(entity);
  return direction_at(z_sign > 0 ? rotation : 180.0 - rotation);
}

// Where the MTEXT stands and how its lines run, in world terms.
struct Placement {
  Point3 insertion;
  Direction along;  // the baselines
  Point2 up;        // across the baselines, towards the first line
  bool mirrored;    // seen from below: up lies right of the baselines
};

Point2 world_point(const Placement& place, double u, double v) {
  return {place.insertion.x + u * place.along.x + v * place.up.x,
          place.insertion.y + u * place.along.y + v * place.up.y};
}

// Reads what places the MTEXT; false when it cannot be drawn.
bool read_frame(const EntityRecord& entity, const MtextSettings& settings, MtextFrame& frame,
                Placement& place) {
  int z_sign = z_extrusion_sign(record_extrusion(entity));
  if (z_sign == 0) return false;
  place.insertion = {entity.real(10, 0.0), entity.real(20, 0.0), entity.real(30, 0.0)};
  if (!is_finite(place.insertion)) return false;
  if (!finite_real(entity, 40, frame.height) || !(frame.height > 0.0)) return false;
  place.along = text_direction(entity, z_sign);
  place.mirrored = z_sign < 0;
  place.up = place.mirrored ? Point2{place.along.y, -place.along.x} : Point2{-place.along.y, place.along.x};

  // The lines are laid out from the origin along X and put in place after.
  frame.insertion_x = 0.0;
  frame.insertion_y = 0.0;
  frame.has_direction = true;
  frame.direction_x = 1.0;
  frame.direction_y = 0.0;
  finite_real(entity, 41, frame.reference_width);
  frame.attachment = static_cast<int>(entity.integer(71, kAttachTopLeft));
  finite_real(entity, 44, frame.line_spacing);
  const Group* style = entity.find(7);
  if (settings.styles != nullptr && style != nullptr)
    frame.width_factor = settings.styles->width_factor(style->value());
  return true;
}

// Moves the lines, laid out along X from the origin, into place. Returns
// false when a point is not finite.
bool place_lines(const Placement& place, std::vector<TextLine>& lines) {
  for (TextLine& line : lines) {
    Point2 alignment = world_point(place, line.points.alignment_x, line.points.alignment_y);
    Point2 insertion = world_point(place, line.points.insertion_x, line.points.insertion_y);
    line.rotation = place.along.degrees;
    line.points = {insertion.x, insertion.y, alignment.x, alignment.y};
    if (!is_finite(alignment) || !is_finite(insertion)) return false;
  }
  return true;
}

// Writes one line as a TEXT; a mirrored one upside down, its letters
// mirrored about its baseline as the text seen from below shows them.
void write_line(const EntityRecord& entity, const TextLine& line, double elevation, bool mirrored,
                MtextWork& work, LaterOutput& out) {
  write_entity_start(entity, "TEXT", out);
  out.real(10, line.points.insertion_x);
  out.real(20, line.points.insertion_y);
  out.real(30, elevation);
  out.real(40, line.height);
  text_value(line.text, work.code_points, work.value);
  out.group(1, work.value);
  if (line.rotation != 0.0) out.real(50, line.rotation);
  const Group* style = entity.find(7);
  if (style != nullptr && !same_name(style->value(), kStandardStyle)) out.group(7, style->value());
  if (mirrored) out.integer(71, kTextUpsideDown);
  if (line.justification != kJustifyLeft) {
    out.integer(72, line.justification);
    out.real(11, line.points.alignment_x);
    out.real(21, line.points.alignment_y);
    out.real(31, elevation);
  }
}

// The groups of `entity` that describe the MTEXT itself: all of them, or
// those before an embedded object (101), copied into `head`.
const EntityRecord& mtext_groups(const EntityRecord& entity, EntityRecord& head) {
  if (entity.find(101) == nullptr) return entity;
  head.clear();
  for (const Group& group : entity) {
    if (group.code == 101) break;
    head.add(group.code, group.value());
  }
  return head;
}

}  // namespace

bool convert_mtext(const EntityRecord& entity, const MtextSettings& settings, MtextWork& work,
                   LaterOutput& out) {
  if (entity.name() != "MTEXT") return false;
  const EntityRecord& mtext = mtext_groups(entity, work.head);
  MtextFrame frame;
  Placement place{};
  bool drawable = read_frame(mtext, settings, frame, place);
  if (drawable) {
    mtext_contents(mtext, settings.encoding, work.code_points, work.contents);
    strip_mtext_codes(work.contents, work.plain);
    lay_out_mtext(frame, work.plain, work.line_text, work.lines);
    drawable = !work.lines.empty() && place_lines(place, work.lines);
  }
  if (!drawable) {
    out.divert_entity(settings.as_read != nullptr ? *settings.as_read : entity);
    return true;
  }
  for (const TextLine& line : work.lines)
    write_line(mtext, line, place.insertion.z, place.mirrored, work, out);
  return true;
}

}  // namespace travo
