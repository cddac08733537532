// Circles and arcs mirrored into world XY or turned into world points.
#include "geometry/circle_flattening.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

// Turns a circle or arc into its equal in world XY or into a chain of world points. Flattening
// checks its input, builds the object axes, derives a chord count from radius, sweep and
// tolerance, then steps the angle in object coordinates and carries each point to the world.
// Angles are held in degrees and become radians only for the trigonometry.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// An angle in degrees brought into [0, 360).
double normalized_degrees(double angle) {
  const double reduced = std::fmod(angle, 360.0);
  // fmod keeps the sign of its first argument, so -90 stays -90 and becomes 270 here.
  const double positive = reduced < 0 ? reduced + 360 : reduced;
  // A tiny negative angle plus 360 can round to 360 itself, which the half-open range excludes.
  return positive >= 360 ? 0 : positive;
}

bool arc_is_valid(const CircleArc& arc) {
  return is_finite(arc.centre) && std::isfinite(arc.radius) && arc.radius > 0 &&
         (arc.full_circle || (std::isfinite(arc.start_angle) && std::isfinite(arc.end_angle)));
}

// How many equal chords keep within `tolerance` of a circle of `radius`
// over `sweep` radians: a chord of angle a strays 2 r sin^2(a/4) from it.
// At least one chord per quarter turn.
std::size_t chord_count(double radius, double sweep, double tolerance) {
  // Solves the stray formula for the angle; the cap keeps asin in its domain. Radius 5 with
  // tolerance 0.001 gives ratio 1e-4, an angle of about 0.04 and 158 chords for a full turn.
  const double ratio = std::min(tolerance / (2 * radius), 0.5);
  const double chord_angle = std::min(4 * std::asin(std::sqrt(ratio)), std::numbers::pi / 2);
  // The small subtraction keeps rounding from adding a chord when the quotient is meant to be
  // whole.
  const double count = std::ceil(sweep / chord_angle - 1e-9);
  // Clamped before the cast, as a huge count would not fit the integer; n chords need n + 1
  // points, hence the -1.
  return static_cast<std::size_t>(std::clamp(count, 1.0, double(kMaxCurvePoints - 1)));
}

}  // namespace

double arc_sweep_degrees(double start_angle, double end_angle) {
  const double sweep = normalized_degrees(end_angle - start_angle);
  return sweep > 0 ? sweep : 360;
}

bool arc_in_world_xy(const CircleArc& arc, int z_sign, CircleArc& out) {
  if (z_sign == 1) {
    out = arc;
    return true;
  }
  if (z_sign != -1) return false;
  out = arc;
  out.centre = {-arc.centre.x, arc.centre.y, -arc.centre.z};
  // Mirroring reverses the direction, so the ends swap: 10 to 100 becomes 80 to 170.
  out.start_angle = normalized_degrees(180 - arc.end_angle);
  out.end_angle = normalized_degrees(180 - arc.start_angle);
  return true;
}

bool flatten_circle_arc(const CircleArc& arc, const Point3& extrusion, double tolerance,
                        std::vector<Point3>& out) {
  out.clear();
  Ocs ocs;
  const double chord_tolerance = chord_tolerance_for(tolerance, 2 * arc.radius);
  if (!arc_is_valid(arc) || !make_ocs(extrusion, ocs) || chord_tolerance < 0) return false;
  const double start = arc.full_circle ? 0 : arc.start_angle * kRadiansPerDegree;
  const double sweep = arc.full_circle
                           ? 2 * std::numbers::pi
                           : arc_sweep_degrees(arc.start_angle, arc.end_angle) * kRadiansPerDegree;
  // The last angle comes from the arc itself, not from start + sweep, so no rounding of the sum
  // reaches the end point. For 300 to 45 degrees the sum would be 405, the same point a turn
  // later.
  const double end = arc.full_circle ? start : arc.end_angle * kRadiansPerDegree;
  const std::size_t chords = chord_count(arc.radius, sweep, chord_tolerance);
  out.reserve(chords + 1);
  for (std::size_t i = 0; i <= chords; ++i) {
    const double angle = i == chords ? end : start + sweep * double(i) / double(chords);
    const Point3 local = arc.centre + Point3{arc.radius * std::cos(angle), arc.radius * std::sin(angle), 0};
    out.push_back(ocs_to_wcs(ocs, local));
  }
  if (arc.full_circle) out.back() = out.front();
  return true;
}

}  // namespace travo
