// Arcs along the knot spans of a flat spline.
#include "geometry/spline_arcs.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "geometry/chord_tolerance.h"

namespace travo {
namespace {

// A tolerance that asks for more than kMaxCurvePoints vertices is
// multiplied by 4 up to this many times; the last try takes every arc
// unchecked.
constexpr int kRelaxations = 12;

// The control polygon of a Bezier piece of a spline, in homogeneous form.
using BezierPolygon = std::array<WeightedPoint, kMaxSplineDegree + 1>;

// A Bezier piece as polynomials in its parameter s from 0 to 1, for
// sampling by Horner's rule: x w and y w side by side, and w, the
// coordinates taken from the piece's first point so that the coefficients
// stay as small as the piece (without weights w is 1 and x, y are the
// coordinates).
struct PiecePolynomials {
  std::size_t degree = 0;
  bool rational = false;
  Point2 origin;
  std::array<Lanes2, kMaxSplineDegree + 1> xy;
  std::array<double, kMaxSplineDegree + 1> w;

  // Fills samples first, first + stride ... of `piece` from s = t over
  // `width`; false when one is not finite.
  bool sample(double t, double width, int first, int stride, PieceSamples& piece) const {
    return rational ? sample_kind<true>(t, width, first, stride, piece)
                    : sample_kind<false>(t, width, first, stride, piece);
  }

 private:
  template <bool Rational>
  bool sample_kind(double t, double width, int first, int stride, PieceSamples& piece) const {
    switch (degree) {
      case 1: return sample_degree<1, Rational>(t, width, first, stride, piece);
      case 2: return sample_degree<2, Rational>(t, width, first, stride, piece);
      case 3: return sample_degree<3, Rational>(t, width, first, stride, piece);
      default: return sample_degree<0, Rational>(t, width, first, stride, piece);
    }
  }

  // Horner's rule at each sample, for degree N (0: `degree`, not known
  // when compiling), with weights or without.
  template <std::size_t N, bool Rational>
  bool sample_degree(double t, double width, int first, int stride, PieceSamples& piece) const {
    const std::size_t n = N == 0 ? degree : N;
    const double step = width / (kPieceSamples - 1);
    const Lanes2 origin_xy = lanes_of(origin);
    double sum = 0;
    for (int k = first; k < kPieceSamples; k += stride) {
      const double s = k + 1 == kPieceSamples ? t + width : t + step * k;
      const Lanes2 ss = lanes_of(s);
      Lanes2 p = xy[n];
      double pw = w[n];
      for (std::size_t j = n; j-- > 0;) {
        p = p * ss + xy[j];
        if (Rational) pw = pw * s + w[j];
      }
      if (Rational) p = p / lanes_of(pw);
      piece[k] = point_of(origin_xy + p);
      sum += p[0] + p[1];
    }
    return std::isfinite(sum);
  }
};

Point2 end_point(const WeightedPoint& p, bool rational) {
  return rational ? Point2{p.x / p.w, p.y / p.w} : Point2{p.x, p.y};
}

// The power-basis coefficients of the Bernstein form: coefficient j is
// C(n, j) times the j-th forward difference of the control values.
void to_polynomials(const BezierPolygon& polygon, std::size_t degree, bool rational, PiecePolynomials& out) {
  out.degree = degree;
  out.rational = rational;
  out.origin = end_point(polygon[0], rational);
  std::array<double, kMaxSplineDegree + 1> dx, dy, dw;
  for (std::size_t i = 0; i <= degree; ++i) {
    const double w = rational ? polygon[i].w : 1;
    dx[i] = rational ? polygon[i].x - out.origin.x * w : polygon[i].x - out.origin.x;
    dy[i] = rational ? polygon[i].y - out.origin.y * w : polygon[i].y - out.origin.y;
    dw[i] = w;
  }
  double binomial = 1;  // C(degree, j)
  for (std::size_t j = 0; j <= degree; ++j) {
    out.xy[j] = Lanes2{binomial * dx[0], binomial * dy[0]};
    out.w[j] = binomial * dw[0];
    for (std::size_t i = 0; i + j < degree; ++i) {
      dx[i] = dx[i + 1] - dx[i];
      dy[i] = dy[i + 1] - dy[i];
      dw[i] = dw[i + 1] - dw[i];
    }
    binomial = binomial * double(degree - j) / double(j + 1);
  }
}

std::size_t span_count(const SplineCurve& curve) {
  std::size_t count = 0;
  for (std::size_t k = curve.degree; k < curve.control_points.size(); ++k) {
    if (curve.knots[k] < curve.knots[k + 1]) ++count;
  }
  return count;
}

enum class Attempt { kDone, kTooManyVertices, kOverflow };

// One try of flatten_spline_curve_xy at `tolerance`.
Attempt try_spline_arcs(const SplineCurve& curve, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  const std::size_t degree = curve.degree;
  const bool rational = !curve.weights.empty();
  BezierPolygon polygon;
  PiecePolynomials polynomials;
  const auto sample = [&](double t, double width, int first, int stride, PieceSamples& piece) {
    return polynomials.sample(t, width, first, stride, piece);
  };
  double width = 1;  // the width of the arc before, a first guess for the next
  Point2 last;
  for (std::size_t k = degree; k < curve.control_points.size(); ++k) {
    if (!(curve.knots[k] < curve.knots[k + 1])) continue;
    span_bezier_points(curve, k, polygon);
    to_polynomials(polygon, degree, rational, polynomials);
    const std::size_t room = kMaxCurvePoints - 1;
    if (!fit_arcs(0.0, 1.0, 1.0, tolerance, room, sample, width, out)) {
      return out.size() == room ? Attempt::kTooManyVertices : Attempt::kOverflow;
    }
    last = end_point(polygon[degree], rational);
  }
  if (!is_finite(last)) return Attempt::kOverflow;
  out.push_back({last.x, last.y, 0});
  return Attempt::kDone;
}

}  // namespace

bool flatten_spline_curve_xy(const SplineCurve& curve, double tolerance, std::vector<BulgeVertex>& out) {
  out.clear();
  if (!spline_is_valid(curve) || !(tolerance > 0) || !std::isfinite(tolerance)) return false;
  if (!std::isfinite(points_extent(curve.control_points))) return false;
  if (span_count(curve) >= kMaxCurvePoints) return false;
  Attempt attempt;
  for (int relaxed = 0; (attempt = try_spline_arcs(curve, tolerance, out)) == Attempt::kTooManyVertices;
       ++relaxed) {
    tolerance = relaxed < kRelaxations ? 4 * tolerance : INFINITY;
  }
  if (attempt == Attempt::kDone) return true;
  out.clear();
  return false;
}

bool flatten_spline_xy(const SplineEntity& spline, double tolerance, FittedSpline& work, BulgePolyline& out) {
  out.vertices.clear();
  out.closed = false;
  SplineSetup setup;
  if (!set_up_spline(spline, tolerance, work, setup) || !setup.in_xy_plane ||
      !flatten_spline_curve_xy(setup.curve, setup.tolerance, out.vertices)) {
    return false;
  }
  const BulgeVertex& first = out.vertices.front();
  const BulgeVertex& last = out.vertices.back();
  out.closed =
      out.vertices.size() > 2 && spline_ends_meet(setup, std::hypot(last.x - first.x, last.y - first.y));
  if (out.closed) out.vertices.pop_back();
  out.elevation = setup.elevation;
  return true;
}

}  // namespace travo
