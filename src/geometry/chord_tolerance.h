// How closely flattened curves follow the true curve, and how many points they may take.
#ifndef TRAVO_GEOMETRY_CHORD_TOLERANCE_H_
#define TRAVO_GEOMETRY_CHORD_TOLERANCE_H_

#include <cstddef>

namespace travo {

// The default chord tolerance is this share of the curve's extent (its
// largest dimension: a diameter, a major axis, the diagonal of a spline's
// box). A curve plotted as large as an A0 sheet (about 1.2 m) then stays
// within 0.12 mm of its true course, under the width of the finest plotter
// pen (0.13 mm); plotted smaller, the error shrinks with it. A full circle
// takes about 160 chords, an ellipse of ratio 0.5 about 21 arcs.
inline constexpr double kRelativeChordTolerance = 1e-4;

// The least default tolerance, in drawing units, so that a curve of zero or
// vanishing extent is not split without end.
inline constexpr double kMinChordTolerance = 1e-9;

// Returns the default chord tolerance for a curve of extent `size` (drawing
// units): kRelativeChordTolerance * |size|, never below kMinChordTolerance;
// kMinChordTolerance when `size` is not finite.
double default_chord_tolerance(double size);

// Returns `tolerance` when it is positive and finite (a tolerance the user
// set), the default for `size` when it is 0, and -1 (refused) otherwise:
// negative, infinite or not a number. The flatteners take their tolerance through this.
double chord_tolerance_for(double tolerance, double size);

// The most points (or vertices) one flattened curve may take, whatever the
// tolerance asks: a bound on the output of one entity.
inline constexpr std::size_t kMaxCurvePoints = 65536;

}  // namespace travo

#endif  // TRAVO_GEOMETRY_CHORD_TOLERANCE_H_
