// SPLINE and HELIX written as a 2D polyline or a chain of 3DLINEs.
#include "later/entity_spline.h"

#include <algorithm>
#include <string_view>

#include "later/curve_output.h"
#include "later/record_points.h"

namespace travo {
namespace {

// The subclass marker after which a HELIX holds its own groups.
constexpr std::string_view kHelixMarker = "AcDbHelix";

// Also true for an empty list, which read_spline then clears to no effect.
bool all_ones(const std::vector<double>& weights) {
  return std::all_of(weights.begin(), weights.end(), [](double w) { return w == 1; });
}

}  // namespace

void read_spline(const EntityRecord& entity, SplineWork& work, SplineEntity& spline) {
  work.knots.clear();
  work.weights.clear();
  work.control_points.clear();
  work.fit_points.clear();
  spline = SplineEntity{};
  for (std::size_t i = 0; i < entity.size(); ++i) {
    const Group& group = entity[i];
    // After the marker a HELIX uses codes 10, 11, 12, 40 and 41 again for other things, which
    // would be added to the spline's points, knots and weights.
    if (group.code == 100 && group.value() == kHelixMarker) break;
    switch (group.code) {
      case 70: spline.flags = static_cast<int>(group_number(group)); break;
      case 71: spline.degree = static_cast<int>(group_number(group)); break;
      case 40: work.knots.push_back(group_number(group)); break;
      case 41: work.weights.push_back(group_number(group)); break;
      // The index is passed, not the group, because a point's other coordinates are in groups of
      // their own.
      case 10: work.control_points.push_back(point_at(entity, i)); break;
      case 11: work.fit_points.push_back(point_at(entity, i)); break;
      case 12: spline.start_tangent = point_at(entity, i); break;
      case 13: spline.end_tangent = point_at(entity, i); break;
      default: break;
    }
  }
  if (all_ones(work.weights)) work.weights.clear();
  // Set only after the loop, because push_back may move a vector's storage. The spline's views
  // hold until these vectors of `work` change, so `work` must outlive its use.
  spline.knots = work.knots;
  spline.weights = work.weights;
  spline.control_points = work.control_points;
  spline.fit_points = work.fit_points;
}

bool convert_spline(const EntityRecord& entity, const LaterConversionSettings& settings, SplineWork& work,
                    LaterOutput& out) {
  if (entity.name() != "SPLINE" && entity.name() != "HELIX") return false;
  SplineEntity spline;
  read_spline(entity, work, spline);
  // Arcs are tried first. If they cannot be fitted, the same spline is flattened to straight
  // chords, and only that second refusal makes the conversion fail.
  if (flatten_spline_xy(spline, settings.chord_tolerance, work.fitted, work.arcs)) {
    take_style(entity, work.style);
    write_bulge_polyline(work.style, work.arcs, out);
    return true;
  }
  // Nothing has gone to `out` by this point, which keeps the promise that false means nothing was
  // written.
  if (!flatten_spline(spline, settings.chord_tolerance, work.fitted, work.polyline)) return false;
  take_style(entity, work.style);
  const SplinePolyline& polyline = work.polyline;
  if (polyline.in_xy_plane) {
    write_point_polyline(work.style, polyline.points, polyline.elevation, polyline.closed, out);
  } else {
    // The chain takes no closed flag, so a closed curve in space must come back to its start
    // through its points.
    write_3dline_chain(work.style, polyline.points, out);
  }
  return true;
}

}  // namespace travo
