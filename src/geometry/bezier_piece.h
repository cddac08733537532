// A Bezier piece of a spline as polynomials, sampled by Horner's rule for
// the arcs fitted along flat splines.
#ifndef TRAVO_GEOMETRY_BEZIER_PIECE_H_
#define TRAVO_GEOMETRY_BEZIER_PIECE_H_

#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>

#include "geometry/arc_fitting.h"
#include "geometry/curve_math.h"
#include "geometry/spline_evaluation.h"

namespace travo {

// The control polygon of a Bezier piece of a spline, in homogeneous form.
using BezierPolygon = std::array<WeightedPoint, kMaxSplineDegree + 1>;

// The even samples of a piece, the three its arc runs through first.
constexpr int kEvenSamplesArcFirst[] = {kPieceSamples - 1, kPieceSamples / 2, 0, 2, 4, 6, 10, 12, 14};
static_assert(kPieceSamples == 17, "kEvenSamplesArcFirst lists the even samples of 17");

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
  // `width` (sample k at s = t + k width / (kPieceSamples - 1), the last at
  // t + width); false when the sum of their offsets' x + y, taken in turn,
  // is not finite (a sample not finite, or one too far out).
  // Always inline, so that where the samples asked for are known when
  // compiling (as in find_arc) their loop unrolls.
  [[gnu::always_inline]] bool sample(double t, double width, int first, int stride,
                                     PieceSamples& piece) const {
    return rational ? sample_kind<true>(t, width, first, stride, piece)
                    : sample_kind<false>(t, width, first, stride, piece);
  }

  // The plain path of sample, the same samples and the same answer: each
  // sample in turn, the sum taken as it goes.
  bool sample_in_turn(double t, double width, int first, int stride, PieceSamples& piece) const {
    return rational ? sample_degree_in_turn<0, true>(t, width, first, stride, piece)
                    : sample_degree_in_turn<0, false>(t, width, first, stride, piece);
  }

 private:
  template <bool Rational>
  [[gnu::always_inline]] bool sample_kind(double t, double width, int first, int stride,
                                          PieceSamples& piece) const {
    switch (degree) {
      case 1: return sample_degree<1, Rational>(t, width, first, stride, piece);
      case 2: return sample_degree<2, Rational>(t, width, first, stride, piece);
      case 3: return sample_degree<3, Rational>(t, width, first, stride, piece);
      default: return sample_degree<0, Rational>(t, width, first, stride, piece);
    }
  }

  // The point of the piece at s as an offset from `origin`, by Horner's
  // rule, for degree N (0: `degree`, not known when compiling), with
  // weights or without.
  template <std::size_t N, bool Rational>
  Lanes2 offset_at(double s) const {
    const std::size_t n = N == 0 ? degree : N;
    const Lanes2 ss = lanes_of(s);
    Lanes2 p = xy[n];
    double pw = w[n];
    for (std::size_t j = n; j-- > 0;) {
      p = p * ss + xy[j];
      if (Rational) pw = pw * s + w[j];
    }
    if (Rational) p = p / lanes_of(pw);
    return p;
  }

  // Sample k of the piece from t over `width`, its offset kept in `offset`.
  template <std::size_t N, bool Rational>
  void sample_at(double t, double width, int k, PieceSamples& piece, Lanes2& offset) const {
    const double s = k + 1 == kPieceSamples ? t + width : t + width / (kPieceSamples - 1) * k;
    offset = offset_at<N, Rational>(s);
    piece[k] = point_of(lanes_of(origin) + offset);
  }

  // The samples first, first + stride ... with the sum of their x + y in
  // turn, false when that sum is not finite: the plain path.
  template <std::size_t N, bool Rational>
  bool sample_degree_in_turn(double t, double width, int first, int stride, PieceSamples& piece) const {
    double sum = 0;
    for (int k = first; k < kPieceSamples; k += stride) {
      Lanes2 p;
      sample_at<N, Rational>(t, width, k, piece, p);
      sum += p[0] + p[1];
    }
    return std::isfinite(sum);
  }

  // The same samples, those the arc runs through first (so that fitting
  // it need not wait for the others), and the sizes of the offsets summed in two lanes: when their
  // total is at most a quarter of the largest double, every offset is
  // finite and no sum of x + y in any order overflows, so the plain path
  // would find its sum finite. Any other total is left to the plain path.
  template <std::size_t N, bool Rational>
  [[gnu::always_inline]] bool sample_degree(double t, double width, int first, int stride,
                                            PieceSamples& piece) const {
    Lanes2 size{0, 0}, p;
    if (first == 0 && stride == 2) {
      for (int k : kEvenSamplesArcFirst) {
        sample_at<N, Rational>(t, width, k, piece, p);
        size += abs_lanes(p);
      }
    } else {
      for (int k = first; k < kPieceSamples; k += stride) {
        sample_at<N, Rational>(t, width, k, piece, p);
        size += abs_lanes(p);
      }
    }
    return size[0] + size[1] <= 0.25 * DBL_MAX ||
           sample_degree_in_turn<N, Rational>(t, width, first, stride, piece);
  }
};

// The point in the plane of a homogeneous control point: without weights
// its x and y as they are.
Point2 end_point(const WeightedPoint& p, bool rational);

// The power-basis coefficients of the piece of `degree` (1 to
// kMaxSplineDegree) whose control polygon is polygon[0] to
// polygon[degree], taken from the point of polygon[0].
void to_polynomials(const BezierPolygon& polygon, std::size_t degree, bool rational, PiecePolynomials& out);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_BEZIER_PIECE_H_
