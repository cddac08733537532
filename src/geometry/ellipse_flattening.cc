// Ellipses as circles, as bulged polylines in world X/Y, or as world points.
#include "geometry/ellipse_flattening.h"

#include <cmath>
#include <cstddef>

#include "geometry/adaptive_subdivision.h"
#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;
constexpr double kFullTurnTolerance = 1e-9;
// First pieces of a flattening span at most a quarter turn of parameter.
constexpr double kMaxFirstPieceSweep = kPi / 2;
// A tolerance that asks for more than kMaxCurvePoints points is multiplied
// by 4 up to this many times; the last try takes every piece unchecked.
constexpr int kRelaxations = 12;
// An arc whose sagitta is below this share of the tolerance is written
// straight (bulge 0) and checked as a chord.
constexpr double kStraightShare = 1e-3;
// Where an arc of a piece is checked against the ellipse, as shares of the
// piece: the error of an arc through three points of a curve peaks near
// 0.2113 and 0.7887 (the extremes of s (s - 1/2) (s - 1)), the rest guards
// pieces too long for that rule.
constexpr double kArcChecks[] = {0.125, 0.2113, 0.375, 0.625, 0.7887, 0.875};
// Where a chord is checked: its error peaks in the middle.
constexpr double kChordChecks[] = {0.25, 0.5, 0.75};

Point2 point_at(const EllipticArc2& arc, double t) {
  return arc.centre + std::cos(t) * arc.major + std::sin(t) * arc.minor;
}

bool arc_is_valid(const EllipticArc2& arc) {
  return is_finite(arc.centre) && is_finite(arc.major) && is_finite(arc.minor) && std::isfinite(arc.start) &&
         std::isfinite(arc.sweep) && arc.sweep > 0 && is_finite(point_at(arc, arc.start)) &&
         is_finite(point_at(arc, arc.start + arc.sweep));
}

// The circular arc from a through m to b, or the chord from a to b when
// the arc is that flat.
struct ArcThrough {
  Point2 a, b;
  double bulge = 0;
  Point2 centre;
  double radius = 0;
};

// Fills `out` with the arc from a through m to b. Returns false when there
// is none: m beyond a and b on their line, or a on b.
bool fit_arc(Point2 a, Point2 m, Point2 b, double tolerance, ArcThrough& out) {
  const Point2 u = a - m, v = b - m;
  const double fold = length(u) * length(v) + dot(u, v);  // 0 when m lies between a and b
  const double bulge = fold == 0 ? 0 : -fold / cross(u, v);
  if (!std::isfinite(bulge)) return false;
  const Point2 chord = b - a;
  const double chord_length = length(chord);
  out.a = a;
  out.b = b;
  out.bulge = std::fabs(bulge) * chord_length / 2 <= kStraightShare * tolerance ? 0 : bulge;
  if (out.bulge == 0) return true;
  const double offset = (1 - bulge * bulge) / (4 * bulge);  // centre off the chord's middle
  out.centre = 0.5 * (a + b) + offset * Point2{-chord.y, chord.x};
  out.radius = chord_length * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  return std::isfinite(out.radius);
}

double distance_to_arc(const ArcThrough& arc, Point2 p) {
  if (arc.bulge == 0) return distance_to_segment(p, arc.a, arc.b);
  return std::fabs(distance(p, arc.centre) - arc.radius);
}

// Whether the arc through the piece's ends and middle keeps within
// `tolerance` of the ellipse along the piece; if so, its bulge in `bulge`.
bool arc_fits(const EllipticArc2& ellipse, const CurveSample<Point2>& from, const CurveSample<Point2>& to,
              double tolerance, double& bulge) {
  ArcThrough arc;
  const Point2 middle = point_at(ellipse, 0.5 * (from.t + to.t));
  if (!fit_arc(from.point, middle, to.point, tolerance, arc)) return false;
  if (std::isfinite(tolerance)) {
    for (double share : kArcChecks) {
      const Point2 p = point_at(ellipse, from.t + share * (to.t - from.t));
      if (distance_to_arc(arc, p) > tolerance) return false;
    }
  }
  bulge = arc.bulge;
  return true;
}

// The bulge of the piece's arc, as arc_fits sees it.
double piece_bulge(const EllipticArc2& ellipse, const CurveSample<Point2>& from,
                   const CurveSample<Point2>& to, double tolerance) {
  ArcThrough arc;
  const Point2 middle = point_at(ellipse, 0.5 * (from.t + to.t));
  return fit_arc(from.point, middle, to.point, tolerance, arc) ? arc.bulge : 0;
}

// One try of flatten_elliptic_arc at `tolerance`: false when the vertices
// would pass kMaxCurvePoints.
bool try_elliptic_arc(const EllipticArc2& arc, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  const auto pieces = static_cast<std::size_t>(std::ceil(arc.sweep / kMaxFirstPieceSweep));
  const auto evaluate = [&](double t) { return point_at(arc, t); };
  // The bulge of the last piece accepted, which is the next one emitted.
  double accepted_bulge = 0, accepted_end = NAN;
  const auto accept = [&](const CurveSample<Point2>& from, const CurveSample<Point2>& to) {
    if (!arc_fits(arc, from, to, tolerance, accepted_bulge)) return false;
    accepted_end = to.t;
    return true;
  };
  const auto emit = [&](const CurveSample<Point2>& from, const CurveSample<Point2>& to) {
    const double bulge = to.t == accepted_end ? accepted_bulge : piece_bulge(arc, from, to, tolerance);
    out.push_back({from.point.x, from.point.y, bulge});
  };
  const double end = arc.start + arc.sweep;
  CurveSample<Point2> from{arc.start, point_at(arc, arc.start)};
  for (std::size_t i = 1; i <= pieces; ++i) {
    const double t = i == pieces ? end : arc.start + arc.sweep * double(i) / double(pieces);
    const CurveSample<Point2> to{t, point_at(arc, t)};
    const std::size_t room = kMaxCurvePoints - 1 - out.size();
    if (!subdivide_adaptively(from, to, room, evaluate, accept, emit)) return false;
    from = to;
  }
  return true;
}

bool ellipse_is_valid(const Ellipse& e) {
  if (!is_finite(e.centre) || !is_finite(e.major_axis) || !is_finite(e.extrusion)) return false;
  if (!std::isfinite(e.ratio) || !(e.ratio > 0)) return false;
  if (!std::isfinite(e.start_parameter) || !std::isfinite(e.end_parameter)) return false;
  const double major = length(e.major_axis), normal = length(e.extrusion);
  if (!(major > 0) || !std::isfinite(major) || !(normal > 0) || !std::isfinite(normal)) {
    return false;
  }
  const double minor = e.ratio * major;
  const double sine = length(cross(e.extrusion, e.major_axis)) / (normal * major);
  return std::isfinite(minor) && sine > 1e-9;
}

// The minor axis: `ratio` times the major's length along extrusion cross major.
Point3 minor_axis(const Ellipse& e) {
  const Point3 direction = cross(e.extrusion, e.major_axis);
  return (e.ratio * length(e.major_axis) / length(direction)) * direction;
}

// The parameter sweep, in (0, 2 pi]: 2 pi for a full ellipse.
double parameter_sweep(const Ellipse& e) {
  if (ellipse_is_full(e)) return kTwoPi;
  const double sweep = std::fmod(e.end_parameter - e.start_parameter, kTwoPi);
  return sweep < 0 ? sweep + kTwoPi : sweep;
}

double degrees_in_turn(double radians) {
  const double degrees = std::fmod(radians * 180 / kPi, 360.0);
  const double positive = degrees < 0 ? degrees + 360 : degrees;
  return positive >= 360 ? 0 : positive;
}

Point3 point_at(const Ellipse& e, const Point3& minor, double t) {
  return e.centre + std::cos(t) * e.major_axis + std::sin(t) * minor;
}

// One try of flatten_ellipse_3d at `tolerance`: false when the points
// would pass kMaxCurvePoints.
bool try_ellipse_3d(const Ellipse& e, double tolerance, std::vector<Point3>& out) {
  out.clear();
  const Point3 minor = minor_axis(e);
  const double sweep = parameter_sweep(e);
  const auto pieces = static_cast<std::size_t>(std::ceil(sweep / kMaxFirstPieceSweep));
  const auto evaluate = [&](double t) { return point_at(e, minor, t); };
  const auto accept = [&](const CurveSample<Point3>& from, const CurveSample<Point3>& to) {
    if (!std::isfinite(tolerance)) return true;
    for (double share : kChordChecks) {
      const Point3 p = evaluate(from.t + share * (to.t - from.t));
      if (distance_to_segment(p, from.point, to.point) > tolerance) return false;
    }
    return true;
  };
  const auto emit = [&](const CurveSample<Point3>&, const CurveSample<Point3>& to) {
    out.push_back(to.point);
  };
  const double start = e.start_parameter, end = start + sweep;
  CurveSample<Point3> from{start, evaluate(start)};
  out.push_back(from.point);
  for (std::size_t i = 1; i <= pieces; ++i) {
    const double t = i == pieces ? end : start + sweep * double(i) / double(pieces);
    const CurveSample<Point3> to{t, evaluate(t)};
    if (!subdivide_adaptively(from, to, kMaxCurvePoints - out.size(), evaluate, accept, emit)) {
      return false;
    }
    from = to;
  }
  return true;
}

}  // namespace

bool flatten_elliptic_arc(const EllipticArc2& arc, bool whole, double tolerance,
                          std::vector<BulgeVertex>& out) {
  out.clear();
  if (!arc_is_valid(arc) || !(tolerance > 0)) return false;
  for (int relaxed = 0; !try_elliptic_arc(arc, tolerance, out); ++relaxed) {
    tolerance = relaxed < kRelaxations ? 4 * tolerance : INFINITY;
  }
  if (!whole) {
    const Point2 end = point_at(arc, arc.start + arc.sweep);
    out.push_back({end.x, end.y, 0});
  }
  return true;
}

EllipseForm ellipse_form(const Ellipse& ellipse) {
  if (!ellipse_is_valid(ellipse)) return EllipseForm::kRefused;
  if (std::fabs(ellipse.ratio - 1) <= kCircleRatioTolerance) return EllipseForm::kCircleArc;
  const bool flat_major = std::fabs(ellipse.major_axis.z) <= 1e-9 * length(ellipse.major_axis);
  if (z_extrusion_sign(ellipse.extrusion) != 0 && flat_major) return EllipseForm::kPolylineXY;
  return EllipseForm::kLines3d;
}

bool ellipse_is_full(const Ellipse& ellipse) {
  const double turns = std::fabs(std::fmod(ellipse.end_parameter - ellipse.start_parameter, kTwoPi));
  return turns <= kFullTurnTolerance || turns >= kTwoPi - kFullTurnTolerance;
}

bool ellipse_circle_arc(const Ellipse& ellipse, CircleArc& out) {
  Ocs ocs;
  if (ellipse_form(ellipse) != EllipseForm::kCircleArc || !make_ocs(ellipse.extrusion, ocs)) {
    return false;
  }
  const Point3 major = wcs_to_ocs(ocs, ellipse.major_axis);
  const double major_angle = std::atan2(major.y, major.x);
  out.centre = wcs_to_ocs(ocs, ellipse.centre);
  out.radius = length(ellipse.major_axis);
  out.full_circle = ellipse_is_full(ellipse);
  out.start_angle = out.full_circle ? 0 : degrees_in_turn(major_angle + ellipse.start_parameter);
  out.end_angle = out.full_circle ? 360 : degrees_in_turn(major_angle + ellipse.end_parameter);
  return true;
}

bool flatten_ellipse_xy(const Ellipse& ellipse, double tolerance, BulgePolyline& out) {
  out.vertices.clear();
  const double chord_tolerance = chord_tolerance_for(tolerance, 2 * length(ellipse.major_axis));
  if (ellipse_form(ellipse) != EllipseForm::kPolylineXY || chord_tolerance < 0) return false;
  const Point3 minor = minor_axis(ellipse);
  const EllipticArc2 arc{{ellipse.centre.x, ellipse.centre.y},
                         {ellipse.major_axis.x, ellipse.major_axis.y},
                         {minor.x, minor.y},
                         ellipse.start_parameter,
                         parameter_sweep(ellipse)};
  out.closed = ellipse_is_full(ellipse);
  out.elevation = ellipse.centre.z;
  return flatten_elliptic_arc(arc, out.closed, chord_tolerance, out.vertices);
}

bool flatten_ellipse_3d(const Ellipse& ellipse, double tolerance, std::vector<Point3>& out) {
  out.clear();
  double chord_tolerance = chord_tolerance_for(tolerance, 2 * length(ellipse.major_axis));
  if (ellipse_form(ellipse) == EllipseForm::kRefused || chord_tolerance < 0) return false;
  for (int relaxed = 0; !try_ellipse_3d(ellipse, chord_tolerance, out); ++relaxed) {
    chord_tolerance = relaxed < kRelaxations ? 4 * chord_tolerance : INFINITY;
  }
  if (ellipse_is_full(ellipse)) out.back() = out.front();
  return true;
}

}  // namespace travo
