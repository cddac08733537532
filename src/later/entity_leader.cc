// LEADER written as LINEs and a filled arrowhead.
#include "later/entity_leader.h"

#include <algorithm>

#include "geometry/chord_tolerance.h"
#include "geometry/spline_flattening.h"
#include "later/arrowhead.h"
#include "later/curve_output.h"
#include "later/dimension_overrides.h"
#include "later/extrusion.h"
#include "later/record_points.h"

namespace travo {
namespace {

// Turns one leader record into line entities and an arrowhead. convert_leader gathers and checks
// the vertices, may append one more for the line under the text, hands the path to
// write_leader_path and writes the arrowhead last, once the path has succeeded. The caller's
// LeaderWork carries the style, the vertices and the spline's points between these steps.
constexpr long kTextAnnotation = 0;

bool all_finite(const std::vector<Point3>& points) {
  return std::all_of(points.begin(), points.end(), [](const Point3& p) { return is_finite(p); });
}

// Adds the line under the text to the vertices of a leader whose text
// stands above its line.
void add_text_underline(const EntityRecord& entity, const DimensionVariables& variables,
                        std::vector<Point3>& vertices) {
  const double width = entity.real(41, 0);
  // An absent 73 reads as 3, so it counts as no text annotation. The negated comparison also turns
  // away a width that is not a number.
  if (variables.text_above == 0 || entity.integer(75, 0) != 1 || entity.integer(73, 3) != kTextAnnotation ||
      !(width > 0)) {
    return;
  }
  Point3 direction{entity.real(211, 1), entity.real(221, 0), entity.real(231, 0)};
  // The run below is divided by this length, so a zero direction has to stop here.
  if (!(length(direction) > 0) || !is_finite(direction)) return;
  if (entity.integer(74, 0) == 0) direction = -1.0 * direction;
  const double scale = variables.scale == 0 ? 1 : variables.scale;
  // With gap 0.09, scale 1 and width 3 the run is 3.09, whatever the length of the direction.
  const double run = variables.gap * scale + width;
  vertices.push_back(vertices.back() + (run / length(direction)) * direction);
}

}  // namespace

bool write_leader_path(const EntityStyle& style, const std::vector<Point3>& vertices, bool splined,
                       double tolerance, LeaderWork& work, LaterOutput& out) {
  // Two vertices make a single segment, which a spline would not bend.
  if (!splined || vertices.size() < 3) {
    write_line_chain(style, vertices, out);
    return true;
  }
  const double chord_tolerance = chord_tolerance_for(tolerance, points_extent(vertices));
  const Point3 start_tangent = vertices[1] - vertices[0];
  const Point3 end_tangent = vertices.back() - vertices[vertices.size() - 2];
  // Each step that can fail comes before the first line is written, so false leaves `out`
  // untouched. Only work.fitted and work.points are filled here, which lets `vertices` be
  // work.vertices itself.
  if (chord_tolerance < 0 || !fit_spline(vertices, start_tangent, end_tangent, false, work.fitted) ||
      !flatten_spline_curve(work.fitted.curve(), chord_tolerance, work.points)) {
    return false;
  }
  write_line_chain(style, work.points, out);
  return true;
}

bool convert_leader(const EntityRecord& entity, const LaterConversionSettings& settings, LeaderWork& work,
                    LaterOutput& out) {
  if (entity.name() != "LEADER") return false;
  collect_points(entity, 10, 0, entity.size(), work.vertices);
  if (work.vertices.size() < 2 || !all_finite(work.vertices)) return false;
  const DimensionVariables variables = dimension_variables(entity, settings.dimensions);
  take_style(entity, work.style);
  const Point3 tip = work.vertices[0];
  const Point3 pointing = tip - work.vertices[1];
  // The added point is an ordinary vertex of the path: a splined leader curves through it too, and
  // its end tangent then follows the underline.
  add_text_underline(entity, variables, work.vertices);
  if (!write_leader_path(work.style, work.vertices, entity.integer(72, 0) == 1, settings.chord_tolerance,
                         work, out)) {
    return false;
  }
  if (entity.integer(71, 1) != 0) {
    write_arrowhead(work.style, tip, pointing, record_extrusion(entity), scaled_arrow_size(variables), out);
  }
  return true;
}

}  // namespace travo
