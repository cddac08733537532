// Folding the vertical alignment of a later-release TEXT into its points.
#include "geometry/text_alignment.h"

#include <cmath>
#include <numbers>

namespace travo {
namespace {

// How far the baseline lies above the alignment point, in text heights.
double baseline_offset(int vertical) {
  switch (vertical) {
    case kAlignBottom: return kDescenderShare;
    case kAlignMiddle: return -0.5;
    case kAlignTop: return -1.0;
  }
  return 0.0;
}

}  // namespace

TextPoints fold_vertical_alignment(const TextPoints& points, int justification, int vertical, double height,
                                   double rotation) {
  double offset = baseline_offset(vertical) * height;
  if (offset == 0.0 || justification < kJustifyLeft || justification > kJustifyRight) return points;
  double radians = rotation * std::numbers::pi / 180.0;
  // The text's up direction is its baseline direction turned a quarter left.
  double shift_x = -std::sin(radians) * offset;
  double shift_y = std::cos(radians) * offset;
  TextPoints moved = points;
  moved.alignment_x += shift_x;
  moved.alignment_y += shift_y;
  if (justification == kJustifyLeft) {
    moved.insertion_x = moved.alignment_x;
    moved.insertion_y = moved.alignment_y;
  } else {
    moved.insertion_x += shift_x;
    moved.insertion_y += shift_y;
  }
  return moved;
}

}  // namespace travo
