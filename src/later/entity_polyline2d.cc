// 2D polylines of extrusion -Z or of a tilted plane.
#include "later/entity_polyline2d.h"

#include "later/entity_mirror.h"
#include "later/extrusion.h"

namespace travo {
namespace {

constexpr long kPolylineClosedFlag = 1;
constexpr long kPolylineSplineFitFlag = 4;
constexpr long kVertexFrameControlPoint = 16;

}  // namespace

bool Polyline2dConverter::begin(const EntityRecord& polyline, double tolerance, LaterOutput& out) {
  const long flags = polyline.integer(70, 0);
  // This test comes before the extrusion is read: a polyline of world points must not be mirrored,
  // even when it carries an extrusion of -Z.
  if ((flags & kPolylineNot2d) != 0) return false;
  const Point3 extrusion = record_extrusion(polyline);
  const int sign = z_extrusion_sign(extrusion);
  if (sign == -1) {
    mode_ = Mode::kMirrored;
    // The style is kept past this call because end() needs its layer if no SEQEND comes.
    take_style(polyline, style_);
    write_mirrored(polyline, out);
    return true;
  }
  // The elevation is the Z of the POLYLINE's point, in object coordinates.
  if (sign == 1 || !chain_.begin(extrusion, polyline.real(30, 0), tolerance)) return false;
  // State is set from here on, after the chain has accepted the plane, so a refused polyline
  // leaves these members as they were.
  mode_ = Mode::kTilted;
  closed_ = (flags & kPolylineClosedFlag) != 0;
  spline_fit_ = (flags & kPolylineSplineFitFlag) != 0;
  default_start_width_ = polyline.real(40, 0);
  default_end_width_ = polyline.real(41, 0);
  take_style(polyline, style_);
  return true;
}

void Polyline2dConverter::vertex(const EntityRecord& vertex, LaterOutput& out) {
  if (mode_ == Mode::kMirrored) {
    write_mirrored(vertex, out);
    return;
  }
  // Frame points steer the spline and do not lie on it; joined to the chain, they would add
  // segments away from the curve.
  if (spline_fit_ && (vertex.integer(70, 0) & kVertexFrameControlPoint) != 0) return;
  chain_.add({vertex.real(10, 0), vertex.real(20, 0), vertex.real(42, 0),
              vertex.real(40, default_start_width_), vertex.real(41, default_end_width_)},
             style_, out);
}

void Polyline2dConverter::end(const EntityRecord* seqend, LaterOutput& out) {
  if (mode_ == Mode::kMirrored && seqend != nullptr) out.entity(*seqend);
  if (mode_ == Mode::kMirrored && seqend == nullptr) {
    // The vertices written need their end in the drawing.
    out.group(0, "SEQEND");
    out.group(8, style_.layer);
  }
  if (mode_ == Mode::kTilted) chain_.finish(closed_, style_, out);
  // The mode is cleared last because the branches above depend on it. A further call then writes
  // nothing.
  mode_ = Mode::kNone;
}

}  // namespace travo
