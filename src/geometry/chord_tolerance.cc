// The default chord tolerance of flattened curves.
#include "geometry/chord_tolerance.h"

#include <algorithm>
#include <cmath>

namespace travo {

// Settles a curve's chord tolerance: a usable request wins, zero asks for a share of the curve's
// size above a floor, and -1 marks a refusal.
double default_chord_tolerance(double size) {
  // A NaN must leave here, because std::max would return it from its first argument.
  if (!std::isfinite(size)) return kMinChordTolerance;
  return std::max(kRelativeChordTolerance * std::fabs(size), kMinChordTolerance);
}

double chord_tolerance_for(double tolerance, double size) {
  if (tolerance == 0) return default_chord_tolerance(size);
  if (tolerance > 0 && std::isfinite(tolerance)) return tolerance;
  return -1;
}

}  // namespace travo
