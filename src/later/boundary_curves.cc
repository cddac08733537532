// Boundary edges of HATCH entities flattened into points of the hatch's plane.
#include "later/boundary_curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/circle_flattening.h"
#include "geometry/ellipse_flattening.h"

namespace travo {
namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr Point3 kPlaneNormal{0.0, 0.0, 1.0};
// An elliptic arc of a smaller sweep (radians) is its chord: it strays less
// than 1e-17 of the ellipse's size from it, and the ellipse kernel takes
// sweeps within 1e-9 of a whole turn, none included, for whole ellipses.
constexpr double kShortestSweep = 1e-8;

double degrees_towards(Point2 from, Point2 to) {
  return std::atan2(to.y - from.y, to.x - from.x) * kDegreesPerRadian;
}

// Copies the X and Y of `curve` into `out`, in reverse when `backwards`.
void copy_plane_points(const std::vector<Point3>& curve, bool backwards, std::vector<Point2>& out) {
  out.clear();
  for (const Point3& p : curve) out.push_back({p.x, p.y});
  if (backwards) std::reverse(out.begin(), out.end());
}

// The counter-clockwise arc from `start` to `end` degrees about `centre`.
bool flatten_circle(Point2 centre, double radius, double start, double end, double tolerance,
                    std::vector<Point3>& curve) {
  CircleArc arc;
  arc.centre = {centre.x, centre.y, 0.0};
  arc.radius = radius;
  arc.start_angle = start;
  arc.end_angle = end;
  arc.full_circle = std::isfinite(start) && std::isfinite(end) && arc_sweep_degrees(start, end) == 360.0;
  return flatten_circle_arc(arc, kPlaneNormal, tolerance, curve);
}

// The ellipse parameter of the point at `degrees` from the major axis.
double parameter_at(double degrees, double ratio) {
  double radians = degrees / kDegreesPerRadian;
  return std::atan2(std::sin(radians) / ratio, std::cos(radians));
}

Point2 edge_point(const EllipseEdge& edge, double parameter) {
  const Point2 minor{-edge.ratio * edge.major.y, edge.ratio * edge.major.x};
  return edge.centre + std::cos(parameter) * edge.major + std::sin(parameter) * minor;
}

}  // namespace

bool flatten_bulge(Point2 from, Point2 to, double bulge, double tolerance, std::vector<Point3>& curve,
                   std::vector<Point2>& out) {
  out.clear();
  if (!is_finite(from) || !is_finite(to) || !std::isfinite(bulge)) return false;
  const Point2 chord = to - from;
  const double chord_length = length(chord);
  if (bulge == 0.0 || chord_length == 0.0) {
    out = {from, to};
    return true;
  }
  // The centre lies square to the chord's middle, on the left for a
  // counter-clockwise arc: L (1 - b^2) / 4b from it, at radius L (1 + b^2) / 4|b|.
  const Point2 left{-chord.y / chord_length, chord.x / chord_length};
  const Point2 centre = 0.5 * (from + to) + (chord_length * (1.0 - bulge * bulge) / (4.0 * bulge)) * left;
  const double radius = chord_length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
  const bool backwards = bulge < 0.0;
  const double start = degrees_towards(centre, backwards ? to : from);
  const double end = degrees_towards(centre, backwards ? from : to);
  if (!flatten_circle(centre, radius, start, end, tolerance, curve)) return false;
  copy_plane_points(curve, backwards, out);
  out.front() = from;
  out.back() = to;
  return true;
}

bool flatten_arc_edge(const ArcEdge& edge, double tolerance, std::vector<Point3>& curve,
                      std::vector<Point2>& out) {
  out.clear();
  const bool backwards = !edge.counter_clockwise;
  const double start = backwards ? -edge.end_angle : edge.start_angle;
  const double end = backwards ? -edge.start_angle : edge.end_angle;
  if (!flatten_circle(edge.centre, edge.radius, start, end, tolerance, curve)) return false;
  copy_plane_points(curve, backwards, out);
  return true;
}

bool flatten_ellipse_edge(const EllipseEdge& edge, double tolerance, std::vector<Point3>& curve,
                          std::vector<Point2>& out) {
  out.clear();
  const bool backwards = !edge.counter_clockwise;
  const double start = backwards ? -edge.end_angle : edge.start_angle;
  const double end = backwards ? -edge.start_angle : edge.end_angle;
  if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(edge.ratio) || !(edge.ratio > 0.0)) {
    return false;
  }
  Ellipse ellipse;
  ellipse.centre = {edge.centre.x, edge.centre.y, 0.0};
  ellipse.major_axis = {edge.major.x, edge.major.y, 0.0};
  ellipse.ratio = edge.ratio;
  ellipse.start_parameter = parameter_at(start, edge.ratio);
  // Parameters keep the angles' half turns (the angle a + 180 has the
  // parameter t + pi), so an arc under half a turn keeps under pi; a sweep
  // near a whole turn is then rounding's, of an arc next to nothing.
  double sweep = kTwoPi;
  const double angle_sweep = arc_sweep_degrees(start, end);
  if (angle_sweep < 360.0) {
    sweep = std::fmod(parameter_at(end, edge.ratio) - ellipse.start_parameter, kTwoPi);
    if (sweep < 0.0) sweep += kTwoPi;
    if (angle_sweep < 180.0 && sweep > 1.5 * std::numbers::pi) sweep = 0.0;
  }
  ellipse.end_parameter = ellipse.start_parameter + sweep;
  if (sweep < kShortestSweep) {
    out = {edge_point(edge, ellipse.start_parameter), edge_point(edge, ellipse.end_parameter)};
    if (backwards) std::swap(out[0], out[1]);
    return is_finite(out[0]) && is_finite(out[1]);
  }
  if (!flatten_ellipse_3d(ellipse, tolerance, curve)) return false;
  copy_plane_points(curve, backwards, out);
  return true;
}

bool flatten_spline_edge(const SplineEntity& spline, double tolerance, FittedSpline& work,
                         SplinePolyline& curve, std::vector<Point2>& out) {
  out.clear();
  if (!flatten_spline(spline, tolerance, work, curve)) return false;
  copy_plane_points(curve.points, false, out);
  return true;
}

}  // namespace travo
