// Tests of folding TEXT vertical alignment into the points of the text.
#include "geometry/text_alignment.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

// Quarter and half turns need a tolerance: the cosine of pi / 2 in doubles is about 6e-17, not 0,
// which can leave a residue in the shift.
constexpr double kClose = 1e-12;

struct FoldCase {
  int justification;
  // A plain int, so that rows can also pass values outside the constants, 4 and -1.
  int vertical;
  double rotation;
  // The points after the move, not the shift.
  TextPoints expected;
};

TEST(TextAlignment, VerticalAlignmentMovesThePoints) {
  // The two points differ, so left-justified text jumping to the alignment point is told from text
  // merely shifted.
  const TextPoints given{1.0, 2.0, 5.0, 6.0};
  // Height 3 gives offsets of 1, -1.5 and -3 for bottom, middle and top.
  const double height = 3.0;
  // Centred top text at 90 degrees: offset -3 gives the shift (3, 0), so (1, 2) becomes (4, 2).
  const FoldCase cases[] = {
      {kJustifyLeft, kAlignBaseline, 0.0, {1.0, 2.0, 5.0, 6.0}},
      {kJustifyCentre, kAlignBaseline, 30.0, {1.0, 2.0, 5.0, 6.0}},
      {kJustifyLeft, kAlignTop, 0.0, {5.0, 3.0, 5.0, 3.0}},
      {kJustifyCentre, kAlignTop, 0.0, {1.0, -1.0, 5.0, 3.0}},
      {kJustifyRight, kAlignMiddle, 0.0, {1.0, 0.5, 5.0, 4.5}},
      {kJustifyLeft, kAlignMiddle, 0.0, {5.0, 4.5, 5.0, 4.5}},
      {kJustifyLeft, kAlignBottom, 0.0, {5.0, 7.0, 5.0, 7.0}},
      {kJustifyCentre, kAlignBottom, 0.0, {1.0, 3.0, 5.0, 7.0}},
      {kJustifyCentre, kAlignTop, 90.0, {4.0, 2.0, 8.0, 6.0}},
      {kJustifyLeft, kAlignBottom, 90.0, {4.0, 6.0, 4.0, 6.0}},
      {kJustifyRight, kAlignMiddle, 180.0, {1.0, 3.5, 5.0, 7.5}},
      {kJustifyLeft, kAlignTop, 270.0, {2.0, 6.0, 2.0, 6.0}},
      {3, kAlignTop, 0.0, {1.0, 2.0, 5.0, 6.0}},
      {4, kAlignTop, 0.0, {1.0, 2.0, 5.0, 6.0}},
      {5, kAlignMiddle, 0.0, {1.0, 2.0, 5.0, 6.0}},
      {kJustifyLeft, 4, 0.0, {1.0, 2.0, 5.0, 6.0}},
      {kJustifyLeft, -1, 0.0, {1.0, 2.0, 5.0, 6.0}},
  };
  for (const FoldCase& c : cases) {
    TextPoints got = fold_vertical_alignment(given, c.justification, c.vertical, height, c.rotation);
    // Lasts to the end of the iteration, so a failure below names its row.
    SCOPED_TRACE(testing::Message() << "72=" << c.justification << " 73=" << c.vertical << " at "
                                    << c.rotation);
    EXPECT_NEAR(c.expected.insertion_x, got.insertion_x, kClose);
    EXPECT_NEAR(c.expected.insertion_y, got.insertion_y, kClose);
    EXPECT_NEAR(c.expected.alignment_x, got.alignment_x, kClose);
    EXPECT_NEAR(c.expected.alignment_y, got.alignment_y, kClose);
  }
}

}  // namespace
}  // namespace travo
