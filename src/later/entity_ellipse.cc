// ELLIPSE written as the Release 10 entities that draw it.
#include "later/entity_ellipse.h"

#include <numbers>

#include "later/curve_output.h"
#include "later/extrusion.h"

namespace travo {
namespace {

// Writes an ellipse of ratio 1 in a plane parallel to X/Y as the circle or
// arc it is; false, writing nothing, for one in any other plane.
bool write_as_circle(const Ellipse& ellipse, const EntityStyle& style, LaterOutput& out) {
  // The tests run in order, each filling what the next one reads, and writing comes last. A false
  // result thus leaves the output untouched, so convert_ellipse can still draw the ellipse as
  // 3DLINEs.
  const int z_sign = z_extrusion_sign(ellipse.extrusion);
  CircleArc arc, world;
  if (z_sign == 0 || !ellipse_circle_arc(ellipse, arc) || !arc_in_world_xy(arc, z_sign, world)) return false;
  write_circle_arc(style, world, out);
  return true;
}

// Reads work.style, so convert_ellipse has to fill it before calling this.
bool write_as_3dlines(const Ellipse& ellipse, double tolerance, EllipseWork& work, LaterOutput& out) {
  if (!flatten_ellipse_3d(ellipse, tolerance, work.points)) return false;
  write_3dline_chain(work.style, work.points, out);
  return true;
}

}  // namespace

Ellipse read_ellipse(const EntityRecord& entity) {
  Ellipse ellipse;
  ellipse.centre = record_point(entity, 10);
  ellipse.major_axis = record_point(entity, 11);
  ellipse.ratio = entity.real(40, 1);
  ellipse.start_parameter = entity.real(41, 0);
  ellipse.end_parameter = entity.real(42, 2 * std::numbers::pi);
  ellipse.extrusion = record_extrusion(entity);
  return ellipse;
}

bool convert_ellipse(const EntityRecord& entity, const LaterConversionSettings& settings, EllipseWork& work,
                     LaterOutput& out) {
  if (entity.name() != "ELLIPSE") return false;
  const Ellipse ellipse = read_ellipse(entity);
  // Work is reused between entities; without this step an ellipse would be written with the style
  // of the one before it.
  take_style(entity, work.style);
  switch (ellipse_form(ellipse)) {
    case EllipseForm::kRefused: return false;
    case EllipseForm::kCircleArc:
      // A circle in a tilted plane has no CIRCLE or ARC form here, so it goes on to the 3DLINE
      // chain.
      return write_as_circle(ellipse, work.style, out) ||
             write_as_3dlines(ellipse, settings.chord_tolerance, work, out);
    case EllipseForm::kPolylineXY:
      if (!flatten_ellipse_xy(ellipse, settings.chord_tolerance, work.polyline)) return false;
      write_bulge_polyline(work.style, work.polyline, out);
      return true;
    case EllipseForm::kLines3d: return write_as_3dlines(ellipse, settings.chord_tolerance, work, out);
  }
  // Each case above returns, so only a value outside the listed forms gets here.
  return false;
}

}  // namespace travo
