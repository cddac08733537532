// ELLIPSE, which Release 9 does not have, as a circle or arc, a 2D polyline
// of bulged vertices or a chain of 3DLINEs.
#ifndef TRAVO_LATER_ENTITY_ELLIPSE_H_
#define TRAVO_LATER_ENTITY_ELLIPSE_H_

#include <vector>

#include "geometry/curve_math.h"
#include "geometry/ellipse_flattening.h"
#include "later/conversion_settings.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// Working storage of convert_ellipse, kept by the caller and reused from
// one ELLIPSE to the next.
struct EllipseWork {
  EntityStyle style;
  BulgePolyline polyline;
  std::vector<Point3> points;
};

// Reads the ellipse of an ELLIPSE entity: centre 10/20/30, end of the major
// axis relative to the centre 11/21/31, ratio 40, start and end parameters
// 41 and 42 (0 and 2 pi when absent), extrusion 210/220/230.
Ellipse read_ellipse(const EntityRecord& entity);

// Returns false, writing nothing, when `entity` is not an ELLIPSE or its
// ellipse cannot be drawn (ellipse_form refuses it): the walk then moves it
// whole to the non-compatible file. Otherwise writes it with its layer,
// linetype and colour and returns true:
// - ratio 1 in a plane parallel to X/Y: a CIRCLE, or an ARC from its start
//   point counterclockwise to its end point as seen from above;
// - in a plane parallel to X/Y: a 2D POLYLINE of bulged vertices at the
//   centre's elevation, closed for a full ellipse, every arc within the
//   chord tolerance of the curve;
// - in any other plane: a chain of 3DLINEs within the chord tolerance.
// The tolerance is settings.chord_tolerance, or for 0 the default for the
// length of the major axis.
bool convert_ellipse(const EntityRecord& entity, const LaterConversionSettings& settings, EllipseWork& work,
                     LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_ELLIPSE_H_
