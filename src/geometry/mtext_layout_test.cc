// Tests of breaking MTEXT into lines and placing each line as a TEXT.
#include "geometry/mtext_layout.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace travo {
namespace {

// Checks how lay_out_mtext breaks plain text into rows and where it places each row. The breaking
// tests join the resulting lines back into one string, so a case is just a source text, a width
// and the expected rows. The placing tests share one table of offsets from the insertion point,
// read first with upright lines and then with lines turned a quarter, so both must agree with the
// same numbers. The remaining tests cover the range of the rotation, blank rows and values that
// fall back to defaults.
constexpr double kClose = 1e-9;

// The texts of the lines, "|" between them, "_" for each blank row.
std::string texts_of(const std::vector<TextLine>& lines) {
  // A blank row has no TextLine and shows only as a jump in row: lines at rows 0 and 2 give
  // "one|", "_|" and "three|", and the last bar is then dropped. Blank rows after the last line
  // leave no mark.
  std::string joined;
  int next_row = 0;
  for (const TextLine& line : lines) {
    for (; next_row < line.row; ++next_row) joined += "_|";
    joined += std::string(line.text) + "|";
    next_row = line.row + 1;
  }
  if (!joined.empty()) joined.pop_back();
  return joined;
}

std::string broken(const MtextFrame& frame, std::string_view plain) {
  std::string line_text;
  std::vector<TextLine> lines;
  lay_out_mtext(frame, plain, line_text, lines);
  return texts_of(lines);
}

// A width of 0 means no wrapping, so such cases break only at newlines.
MtextFrame frame_of_width(double width, double height = 1.0, double width_factor = 1.0) {
  MtextFrame frame;
  frame.reference_width = width;
  frame.height = height;
  frame.width_factor = width_factor;
  return frame;
}

struct BreakCase {
  const char* plain;
  double width;  // of the reference rectangle, at height 1
  const char* lines;
};

// At height 1 an average character is 0.6 wide, a space 0.3, "i" 0.3, "M" 0.9:
// "aaaa bbbb" is 2.4 + 0.3 + 2.4 = 5.1 wide.
TEST(MtextLayout, LinesBreakAtSpacesBeforeTheReferenceWidth) {
  // The limit is inclusive: "MM MM" is 1.8 + 0.3 + 1.8 = 3.9 wide and stays whole at 3.9 but
  // breaks at 3.8. "%%d" counts as one average character, which makes "90%%d" 1.8 wide. A word
  // wider than the rectangle is kept whole, spaces at a break are dropped and leading ones kept.
  // The bytes C2 A0 are a no-break space, which comes out as a plain space but gives no place to
  // break. Literals are split after \xA0 where a following "a" or "b" would be read as another hex
  // digit.
  const BreakCase cases[] = {
      {"aaaa bbbb cccc", 0.0, "aaaa bbbb cccc"},
      {"aaaa bbbb cccc", 5.1, "aaaa bbbb|cccc"},
      {"aaaa bbbb cccc", 5.09, "aaaa|bbbb|cccc"},
      {"aaaa bbbb cccc", 8.1, "aaaa bbbb cccc"},
      {"aaaa bbbb cccc", 100.0, "aaaa bbbb cccc"},
      {"iiii iiii", 2.7, "iiii iiii"},
      {"MM MM", 3.8, "MM|MM"},
      {"MM MM", 3.9, "MM MM"},
      {"90%%d 90%%d", 3.9, "90%%d 90%%d"},
      {"90%%d 90%%d", 3.8, "90%%d|90%%d"},
      {"a verylongword b", 2.0, "a|verylongword|b"},
      {"verylongword", 1.0, "verylongword"},
      {"aaaa     bbbb", 3.0, "aaaa|bbbb"},
      {"  aaaa", 0.0, "  aaaa"},
      {"  aaaa bbbb", 3.0, "  aaaa|bbbb"},
      {"aaaa   ", 0.0, "aaaa"},
      {"aaaa\xC2\xA0"
       "bbbb",
       3.0, "aaaa bbbb"},
      {"\xC2\xA0"
       "aaaa\xC2\xA0\xC2\xA0 bbbb\xC2\xA0",
       3.0, " aaaa|bbbb"},
      {"aaaa\n\xC2\xA0 \xC2\xA0\nbbbb", 0.0, "aaaa|_|bbbb"},
      {"one\ntwo", 0.0, "one|two"},
      {"one\n\nthree", 0.0, "one|_|three"},
      {"\none", 0.0, "_|one"},
      {"one\n   \nthree", 0.0, "one|_|three"},
      {"aaaa bbbb\ncccc dddd", 3.0, "aaaa|bbbb|cccc|dddd"},
      {"", 0.0, ""},
  };
  // All cases run in one test, so the source text is printed to tell which one failed.
  for (const BreakCase& c : cases) EXPECT_EQ(c.lines, broken(frame_of_width(c.width), c.plain)) << c.plain;
}

TEST(MtextLayout, WidthScalesWithHeightAndWidthFactor) {
  // Height 2 doubles the 5.1 of "aaaa bbbb" to 10.2, which just fits here and no longer fits at
  // 10.1.
  EXPECT_EQ("aaaa bbbb|cccc", broken(frame_of_width(10.2, 2.0), "aaaa bbbb cccc"));
  EXPECT_EQ("aaaa|bbbb|cccc", broken(frame_of_width(10.1, 2.0), "aaaa bbbb cccc"));
  // A width factor of 0.5 halves 5.1 to 2.55. A factor of 0 counts as 1; taken literally it would
  // make all text 0 wide and nothing would break.
  EXPECT_EQ("aaaa bbbb|cccc", broken(frame_of_width(2.55, 1.0, 0.5), "aaaa bbbb cccc"));
  EXPECT_EQ("aaaa bbbb|cccc", broken(frame_of_width(5.1, 1.0, 0.0), "aaaa bbbb cccc"));
}

TEST(MtextLayout, LineWidthIsTheEstimate) {
  std::string line_text;
  std::vector<TextLine> lines;
  // The trailing run mixes plain and no-break spaces; it is cut from the text and adds nothing to
  // the width. What remains is 21 tenths, so 2.1 * 2 * 0.75 = 3.15.
  lay_out_mtext(frame_of_width(0.0, 2.0, 0.75), "aM i \xC2\xA0 \xC2\xA0", line_text, lines);
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("aM i", lines[0].text);
  EXPECT_NEAR((6 + 9 + 3 + 3) * 0.1 * 2.0 * 0.75, lines[0].width, kClose);
  EXPECT_EQ(2.0, lines[0].height);
}

std::string word(int i) {
  std::string word(1, 'w');
  word += std::to_string(i);
  return word;
}

// The width of 0.5 is too narrow for two words, so word i must land on row i whether a space or a
// newline follows it. Both outputs start with old content, which the layout has to replace, and
// 300 texts make line_text grow well beyond its first size.
TEST(MtextLayout, LineTextsStayValidAcrossManyLines) {
  std::string plain;
  for (int i = 0; i < 300; ++i) {
    plain += word(i);
    plain += i % 7 == 0 ? '\n' : ' ';
  }
  std::string line_text = "reused";
  std::vector<TextLine> lines(3);
  lay_out_mtext(frame_of_width(0.5), plain, line_text, lines);
  ASSERT_EQ(300u, lines.size());
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(word(i), lines[i].text);
    EXPECT_EQ(i, lines[i].row);
  }
}

// Two lines at height 2 from (10, 20): "ab" 2.4 wide and "MM" 3.6 wide,
// baselines 10/3 apart.
struct PlaceCase {
  int attachment;
  int justification;
  double up[2];      // each baseline's distance above the insertion point
  double before[2];  // how far each line starts before its alignment point
};

// Attachments run left, centre, right along the top, then the middle, then the bottom. The block
// is 2 + 10/3 = 16/3 high. From the top the first baseline is one text height down, at -2; from
// the middle it is 8/3 - 2 = 2/3 up; from the bottom the last baseline lies at 0. A line starts
// before its alignment point by none, half or all of its width.
const PlaceCase kPlaceCases[] = {
    {1, kJustifyLeft, {-2.0, -16.0 / 3}, {0.0, 0.0}},     {2, kJustifyCentre, {-2.0, -16.0 / 3}, {1.2, 1.8}},
    {3, kJustifyRight, {-2.0, -16.0 / 3}, {2.4, 3.6}},    {4, kJustifyLeft, {2.0 / 3, -8.0 / 3}, {0.0, 0.0}},
    {5, kJustifyCentre, {2.0 / 3, -8.0 / 3}, {1.2, 1.8}}, {6, kJustifyRight, {2.0 / 3, -8.0 / 3}, {2.4, 3.6}},
    {7, kJustifyLeft, {10.0 / 3, 0.0}, {0.0, 0.0}},       {8, kJustifyCentre, {10.0 / 3, 0.0}, {1.2, 1.8}},
    {9, kJustifyRight, {10.0 / 3, 0.0}, {2.4, 3.6}},
};

// The frame is a copy, so the caller's direction and rotation are kept while position, height and
// attachment are set here. line_text ends with this call, so callers compare the numbers of each
// line and leave its text alone.
std::vector<TextLine> placed(MtextFrame frame, int attachment) {
  frame.insertion_x = 10.0;
  frame.insertion_y = 20.0;
  frame.height = 2.0;
  frame.attachment = attachment;
  std::string line_text;
  std::vector<TextLine> lines;
  lay_out_mtext(frame, "ab\nMM", line_text, lines);
  return lines;
}

void expect_points(const TextPoints& expected, const TextLine& line) {
  EXPECT_NEAR(expected.insertion_x, line.points.insertion_x, kClose);
  EXPECT_NEAR(expected.insertion_y, line.points.insertion_y, kClose);
  EXPECT_NEAR(expected.alignment_x, line.points.alignment_x, kClose);
  EXPECT_NEAR(expected.alignment_y, line.points.alignment_y, kClose);
}

TEST(MtextLayout, AttachmentPlacesHorizontalLines) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(testing::Message() << "attachment " << c.attachment);
    std::vector<TextLine> lines = placed(MtextFrame{}, c.attachment);
    ASSERT_EQ(2u, lines.size());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.justification, lines[i].justification);
      EXPECT_EQ(0.0, lines[i].rotation);
      // For attachment 5 the second line, "MM", starts at 10 - 1.8 = 8.2 and aligns at x = 10,
      // both at y = 20 - 8/3.
      expect_points({10.0 - c.before[i], 20.0 + c.up[i], 10.0, 20.0 + c.up[i]}, lines[i]);
    }
  }
}

// Turned a quarter left, "up" points along -X and the lines run along +Y.
void expect_quarter_turn(const MtextFrame& frame) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(testing::Message() << "attachment " << c.attachment);
    std::vector<TextLine> lines = placed(frame, c.attachment);
    // A failed assertion returns from this helper only, before the indexing below; the calling
    // test goes on.
    ASSERT_EQ(2u, lines.size());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(c.justification, lines[i].justification);
      EXPECT_NEAR(90.0, lines[i].rotation, kClose);
      // An offset (along, up) becomes (-up, along). For attachment 9 the first line has up = 10/3
      // and before = 2.4, so it starts at (6.667, 17.6) and aligns at (6.667, 20).
      expect_points({10.0 - c.up[i], 20.0 - c.before[i], 10.0 - c.up[i], 20.0}, lines[i]);
    }
  }
}

TEST(MtextLayout, AttachmentPlacesLinesTurnedByDirection) {
  MtextFrame frame;
  frame.has_direction = true;
  frame.direction_x = 0.0;
  // The length of 5 must not matter; only the angle of the direction counts.
  frame.direction_y = 5.0;
  frame.rotation = 1.0;  // the direction wins
  expect_quarter_turn(frame);
}

TEST(MtextLayout, AttachmentPlacesLinesTurnedByRotation) {
  MtextFrame frame;
  // The frame takes its rotation in radians, while each line reports degrees.
  frame.rotation = std::numbers::pi / 2;
  expect_quarter_turn(frame);
  frame.has_direction = true;  // a zero direction counts as none
  frame.direction_x = 0.0;
  frame.direction_y = 0.0;
  expect_quarter_turn(frame);
}

TEST(MtextLayout, RotationIsInDegreesFromZeroUpTo360) {
  struct Case {
    bool has_direction;
    double x, y, radians, degrees;
  };
  // Whole turns are taken off: 5 pi is 900 degrees, which leaves 180. A full turn must come out as
  // 0, since a result just under 360 would fail the comparison.
  const Case cases[] = {
      {true, -1.0, 0.0, 0.0, 180.0},
      {true, 0.0, -2.0, 0.0, 270.0},
      {true, 1.0, 1.0, 0.0, 45.0},
      {false, 0.0, 0.0, -std::numbers::pi / 2, 270.0},
      {false, 0.0, 0.0, 5 * std::numbers::pi, 180.0},
      {false, 0.0, 0.0, 2 * std::numbers::pi, 0.0},
  };
  for (const Case& c : cases) {
    MtextFrame frame;
    frame.has_direction = c.has_direction;
    frame.direction_x = c.x;
    frame.direction_y = c.y;
    frame.rotation = c.radians;
    std::string line_text;
    std::vector<TextLine> lines;
    lay_out_mtext(frame, "x", line_text, lines);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NEAR(c.degrees, lines[0].rotation, kClose) << c.x << "," << c.y << " " << c.radians;
  }
}

TEST(MtextLayout, BlankRowsAndSpacingFactorSetTheBaselines) {
  MtextFrame frame;
  frame.height = 3.0;
  frame.line_spacing = 1.5;  // baselines 7.5 apart
  frame.attachment = 7;
  std::string line_text;
  std::vector<TextLine> lines;
  // The final newline opens a fourth, blank row that makes no TextLine but still counts in the
  // block. With bottom attachment that row has its baseline at 0, so "third" sits at 7.5 and
  // "first" at 3 * 7.5 = 22.5.
  lay_out_mtext(frame, "first\n\nthird\n", line_text, lines);
  ASSERT_EQ(2u, lines.size());
  EXPECT_NEAR(22.5, lines[0].points.insertion_y, kClose);
  EXPECT_NEAR(7.5, lines[1].points.insertion_y, kClose);
  frame.attachment = 5;  // block 3 + 3 * 7.5 high
  // Laying out again into the same storage must replace the earlier lines. The block is 25.5 high,
  // so its top lies 12.75 above the insertion point.
  lay_out_mtext(frame, "first\n\nthird\n", line_text, lines);
  EXPECT_NEAR(12.75 - 3.0, lines[0].points.alignment_y, kClose);
  EXPECT_NEAR(12.75 - 3.0 - 15.0, lines[1].points.alignment_y, kClose);
}

TEST(MtextLayout, OutOfRangeValuesTakeTheirDefaults) {
  MtextFrame frame;
  // Attachment 0 is treated as top left and a spacing factor of 0 as 1, which puts the second
  // baseline at -1 - 5/3.
  frame.attachment = 0;
  frame.line_spacing = 0.0;
  std::string line_text;
  std::vector<TextLine> lines;
  lay_out_mtext(frame, "a\nb", line_text, lines);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(kJustifyLeft, lines[1].justification);
  EXPECT_NEAR(-1.0 - 5.0 / 3, lines[1].points.insertion_y, kClose);
}

}  // namespace
}  // namespace travo
