// Test helper: the curves that a conversion wrote, read back from its text
// as entity names, bulged polylines and point chains, and the true curves
// of ellipses sampled densely from their definition.
#ifndef TRAVO_LATER_CURVE_TEST_READING_H_
#define TRAVO_LATER_CURVE_TEST_READING_H_

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "geometry/curve_math.h"
#include "geometry/ellipse_flattening.h"
#include "later/later_test_support.h"

namespace travo::test {

using ReadEntity = std::vector<std::pair<int, std::string>>;

// The names of the entities of `text`, in order.
inline std::vector<std::string> entity_names(const std::string& text) {
  std::vector<std::string> names;
  for (const ReadEntity& entity : read_entities(text)) names.push_back(entity.front().second);
  return names;
}

// The value of the first group `code` of `entity`, "" when it has none.
inline std::string group_value(const ReadEntity& entity, int code) {
  for (const auto& [c, value] : entity) {
    if (c == code) return value;
  }
  return "";
}

inline Point3 entity_point(const ReadEntity& entity, int x_code) {
  return {group_real(entity, x_code, 0), group_real(entity, x_code + 10, 0),
          group_real(entity, x_code + 20, 0)};
}

// The first 2D POLYLINE of a text: its vertices, closed flag and the
// elevation of its vertices.
struct ReadPolyline {
  std::vector<BulgeVertex> vertices;
  bool closed = false;
  double elevation = 0;
};

inline ReadPolyline read_polyline(const std::string& text) {
  ReadPolyline polyline;
  for (const ReadEntity& entity : read_entities(text)) {
    const std::string& name = entity.front().second;
    if (name == "POLYLINE") polyline.closed = (static_cast<long>(group_real(entity, 70, 0)) & 1) != 0;
    if (name == "VERTEX") {
      polyline.vertices.push_back(
          {group_real(entity, 10, 0), group_real(entity, 20, 0), group_real(entity, 42, 0)});
      polyline.elevation = group_real(entity, 30, 0);
    }
    if (name == "SEQEND") break;
  }
  return polyline;
}

// The points of the chain of 3DLINEs (or LINEs) of a text: the start of
// the first, then the end of each. Empty when one does not start where the
// one before ended.
inline std::vector<Point3> read_line_chain(const std::string& text) {
  std::vector<Point3> chain;
  for (const ReadEntity& entity : read_entities(text)) {
    const std::string& name = entity.front().second;
    if (name != "3DLINE" && name != "LINE") continue;
    const Point3 start = entity_point(entity, 10);
    if (chain.empty()) chain.push_back(start);
    if (distance(chain.back(), start) > 1e-12) return {};
    chain.push_back(entity_point(entity, 11));
  }
  return chain;
}

// `steps` + 1 points along `ellipse` from its start to its end parameter:
// centre + major cos t + minor sin t, the minor axis `ratio` times the
// major turned a quarter turn counterclockwise about the unit extrusion.
inline std::vector<Point3> dense_ellipse(const Ellipse& ellipse, int steps) {
  const Point3 normal = (1 / length(ellipse.extrusion)) * ellipse.extrusion;
  const Point3 minor = ellipse.ratio * cross(normal, ellipse.major_axis);
  constexpr double kTurn = 2 * std::numbers::pi;
  double sweep = std::fmod(ellipse.end_parameter - ellipse.start_parameter, kTurn);
  if (sweep <= 1e-12) sweep += kTurn;
  std::vector<Point3> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = ellipse.start_parameter + sweep * i / steps;
    points.push_back(ellipse.centre + std::cos(t) * ellipse.major_axis + std::sin(t) * minor);
  }
  return points;
}

// The points that the written curve of `text` runs through: the first
// POLYLINE's vertices (its first again when closed) at its elevation, or
// else the chain of 3DLINEs or LINEs.
inline std::vector<Point3> written_points(const std::string& text) {
  if (entity_names(text).front() != "POLYLINE") return read_line_chain(text);
  const ReadPolyline polyline = read_polyline(text);
  std::vector<Point3> points;
  for (const BulgeVertex& v : polyline.vertices) points.push_back({v.x, v.y, polyline.elevation});
  if (polyline.closed) points.push_back(points.front());
  return points;
}

}  // namespace travo::test

#endif  // TRAVO_LATER_CURVE_TEST_READING_H_
