// SPLINE and HELIX, which Release 9 does not have, as a 2D polyline through
// points of the curve when it lies flat, else a chain of 3DLINEs.
#ifndef TRAVO_LATER_ENTITY_SPLINE_H_
#define TRAVO_LATER_ENTITY_SPLINE_H_

#include <vector>

#include "geometry/curve_math.h"
#include "geometry/spline_arcs.h"
#include "geometry/spline_fitting.h"
#include "geometry/spline_flattening.h"
#include "later/conversion_settings.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// Working storage of convert_spline, kept by the caller and reused from one
// SPLINE to the next.
struct SplineWork {
  EntityStyle style;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<Point3> control_points;
  std::vector<Point3> fit_points;
  FittedSpline fitted;
  BulgePolyline arcs;
  SplinePolyline polyline;
};

// Fills `spline` with the spline groups of `entity`, viewed in `work`:
// flags 70, degree 71, knots 40, weights 41, control points 10/20/30, fit
// points 11/21/31, start and end tangents 12/22/32 and 13/23/33. The groups
// of a HELIX after its spline (from "100 AcDbHelix" on: axis, radius,
// turns) are not read. Weights that are all 1 count as none.
void read_spline(const EntityRecord& entity, SplineWork& work, SplineEntity& spline);

// Returns false, writing nothing, when `entity` is neither a SPLINE nor a
// HELIX, or its curve cannot be drawn (flatten_spline refuses it): the walk
// then moves it whole to the non-compatible file. Otherwise writes it with
// its layer, linetype and colour, no arc or chord farther than the chord
// tolerance from the curve, and returns true:
// - a curve whose defining points share one Z: a 2D POLYLINE of bulged
//   vertices (flatten_spline_xy) at that elevation, closed when the
//   curve's ends meet; through points of the curve, straight, for one
//   whose arcs cannot be fitted;
// - any other curve: a chain of 3DLINEs. A 3DLINE keeps the colour and
//   linetype, which a 3D POLYLINE loses on its way to Release 9.
// The tolerance is settings.chord_tolerance, or for 0 the default for the
// extent of the control (or fit) points.
bool convert_spline(const EntityRecord& entity, const LaterConversionSettings& settings, SplineWork& work,
                    LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_SPLINE_H_
