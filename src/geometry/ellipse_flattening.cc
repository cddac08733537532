// Ellipses as circles, as bulged polylines in world X/Y, or as world points.
#include "geometry/ellipse_flattening.h"

#include <cmath>
#include <cstddef>

#include "geometry/adaptive_subdivision.h"
#include "geometry/arc_fitting.h"
#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;
constexpr double kFullTurnTolerance = 1e-9;
// Pieces of a flattening span at most a quarter turn of parameter.
constexpr double kMaxFirstPieceSweep = kPi / 2;
// A tolerance that asks for more than kMaxCurvePoints points is multiplied
// by 4 up to this many times; the last try takes every piece unchecked.
constexpr int kRelaxations = 12;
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

// Samples of an elliptic arc by a rotation recurrence: one sine-cosine
// pair for each width tried and one for each place a piece starts (both
// kept, as the tries of a place start there and look at every other
// sample first), rather than one for each sample.
class EllipseSampler {
 public:
  explicit EllipseSampler(const EllipticArc2& arc) : arc_(arc) {}

  bool operator()(double t, double width, int first, int stride, PieceSamples& piece) {
    if (t != start_) {
      start_ = t;
      start_cos_ = std::cos(t);
      start_sin_ = std::sin(t);
    }
    if (width != width_) {
      width_ = width;
      step_cos_ = std::cos(width / (kPieceSamples - 1));
      step_sin_ = std::sin(width / (kPieceSamples - 1));
    }
    Lanes2 cs{start_cos_, start_sin_};
    if (first == 1) cs = rotated(cs, step_cos_, step_sin_);
    // A stride of two samples turns by twice the step.
    const double turn_cos = stride == 1 ? step_cos_ : 1 - 2 * step_sin_ * step_sin_;
    const double turn_sin = stride == 1 ? step_sin_ : 2 * step_sin_ * step_cos_;
    const Lanes2 centre = lanes_of(arc_.centre), major = lanes_of(arc_.major), minor = lanes_of(arc_.minor);
    for (int k = first; k < kPieceSamples; k += stride) {
      piece[k] = point_of(centre + lanes_of(cs[0]) * major + lanes_of(cs[1]) * minor);
      cs = rotated(cs, turn_cos, turn_sin);
    }
    return true;
  }

 private:
  // (c, s) turned to (c turn_cos - s turn_sin, s turn_cos + c turn_sin),
  // both lanes at once: c turn_cos + s (-turn_sin) is c turn_cos - s
  // turn_sin to the bit.
  static Lanes2 rotated(Lanes2 cs, double turn_cos, double turn_sin) {
    const Lanes2 sc{cs[1], cs[0]};
    return cs * lanes_of(turn_cos) + sc * Lanes2{-turn_sin, turn_sin};
  }

  const EllipticArc2& arc_;
  double start_ = NAN, start_cos_ = 1, start_sin_ = 0;
  double width_ = NAN, step_cos_ = 1, step_sin_ = 0;
};

// One try of flatten_elliptic_arc at `tolerance`: false when the vertices
// would pass kMaxCurvePoints.
bool try_elliptic_arc(const EllipticArc2& arc, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  EllipseSampler sample(arc);
  double width = kMaxFirstPieceSweep;
  return fit_arcs(arc.start, arc.start + arc.sweep, kMaxFirstPieceSweep, tolerance, kMaxCurvePoints - 1,
                  sample, width, out);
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
