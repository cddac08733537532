// The points of a single-line TEXT, and its vertical alignment folded into them.
#ifndef TRAVO_GEOMETRY_TEXT_ALIGNMENT_H_
#define TRAVO_GEOMETRY_TEXT_ALIGNMENT_H_

namespace travo {

// The two points of a TEXT entity, in the plane of the text.
struct TextPoints {
  double insertion_x;  // group 10: the start of the baseline
  double insertion_y;  // group 20
  double alignment_x;  // group 11: the point the justification refers to
  double alignment_y;  // group 21
};

// Horizontal justifications of TEXT group 72 that Release 9 draws.
constexpr int kJustifyLeft = 0;
constexpr int kJustifyCentre = 1;
constexpr int kJustifyRight = 2;

// Vertical alignments of TEXT group 73, which Release 9 TEXT does not have.
constexpr int kAlignBaseline = 0;
constexpr int kAlignBottom = 1;
constexpr int kAlignMiddle = 2;
constexpr int kAlignTop = 3;

// The depth of descenders below the baseline, as a share of the text height
// (the standard font is 6 units above the baseline and 2 below).
constexpr double kDescenderShare = 1.0 / 3.0;

// Returns `points` of a TEXT with horizontal justification `justification`
// (72) and vertical alignment `vertical` (73) moved so that, drawn from its
// baseline, the text stands where the vertical alignment put it: the
// alignment point moves across the baseline (rotation in degrees) by
// kDescenderShare of `height` up for bottom, half the height down for middle
// and the height down for top. Left-justified text then starts at the moved
// alignment point, which becomes its insertion point too; otherwise the
// insertion point moves with it. Baseline alignment, unknown values and
// justifications 3 to 5 (aligned, middle, fit), which take no vertical
// alignment, leave the points unchanged.
TextPoints fold_vertical_alignment(const TextPoints& points, int justification, int vertical, double height,
                                   double rotation);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_TEXT_ALIGNMENT_H_
