// Bezier pieces of splines turned into polynomials.
#include "geometry/bezier_piece.h"

namespace travo {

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

}  // namespace travo
