// Tests of MTEXT written as one TEXT for each line.
#include "later/entity_mtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "later/corpus_records.h"
#include "later/drawing_names.h"

namespace travo {
namespace {

const DrawingEncoding kUtf8{true, &ansi_1252()};

// The groups keep the order given, which matters to the converter: a 50 after a 75 is no rotation,
// and reading stops at a 101.
EntityRecord record_of(std::initializer_list<std::pair<int, const char*>> groups) {
  EntityRecord record;
  for (const auto& [code, value] : groups) record.add(code, value);
  return record;
}

// The default settings have no style table and no as_read, so an MTEXT that is moved whole is
// written from the record given. It counts as taken too, hence the expected true in both outcomes.
TextLaterOutput converted(const EntityRecord& mtext, const MtextSettings& settings = {kUtf8, nullptr}) {
  MtextWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_mtext(mtext, settings, work, out));
  return out;
}

// The groups of DXF text as the test output writes it.
std::vector<Group> groups_of(const std::string& text) {
  // The text is pairs of lines, a code and its value, each ended by a newline; the next pair
  // starts just past the value's newline, so the last value needs one as well.
  std::vector<Group> groups;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t code_end = text.find('\n', at);
    std::size_t value_end = text.find('\n', code_end + 1);
    // atoi skips the blanks that pad short codes, as in "  0".
    groups.push_back({std::atoi(text.substr(at, code_end - at).c_str()),
                      text.substr(code_end + 1, value_end - code_end - 1)});
    at = value_end + 1;
  }
  return groups;
}

// The value of the group with `code` in the n-th TEXT of `text`.
std::string text_group(const std::string& text, int n, int code) {
  // Starts at -1 so that the first group 0 makes it entity 0. The count rises before the
  // comparison, which puts a group 0 in the entity it opens.
  int entity = -1;
  for (const Group& group : groups_of(text)) {
    if (group.code == 0) ++entity;
    if (entity == n && group.code == code) return group.value();
  }
  return "(none)";
}

double text_real(const std::string& text, int n, int code) {
  // strtod finds no number in "(none)" and gives 0, so where the expected value is 0, only
  // text_group shows that the group was written.
  return std::strtod(text_group(text, n, code).c_str(), nullptr);
}

TEST(ConvertMtextTest, EachLineBecomesATextWithCodesRemoved) {
  // The contents are split over a 3 and a 1, which are joined in that order; the \P ending the
  // first part separates the first two lines.
  EntityRecord mtext = record_of({{0, "MTEXT"},
                                  {8, "NOTES"},
                                  {62, "1"},
                                  {6, "DASHED"},
                                  {10, "10"},
                                  {20, "20"},
                                  {30, "5"},
                                  {40, "3"},
                                  {71, "1"},
                                  {3, "{\\fArial|b1;Line \\C1;one}\\P"},
                                  {1, "Line \\H2x;two\\P\\S1/2;"},
                                  {7, "ROMANS"}});
  // With height 3 the lines are 5 apart, so the baselines are 20 - 3 = 17, then 12 and 7. The \H2x
  // leaves 40 at 3, the stacked fraction becomes plain 1/2, and neither 50 nor 72 appears for
  // unrotated, left-justified text.
  EXPECT_EQ(
      "  0\nTEXT\n  8\nNOTES\n  6\nDASHED\n 62\n1\n 10\n10\n 20\n17\n 30\n5\n 40\n3\n  1\nLine one\n  "
      "7\nROMANS\n"
      "  0\nTEXT\n  8\nNOTES\n  6\nDASHED\n 62\n1\n 10\n10\n 20\n12\n 30\n5\n 40\n3\n  1\nLine two\n  "
      "7\nROMANS\n"
      "  0\nTEXT\n  8\nNOTES\n  6\nDASHED\n 62\n1\n 10\n10\n 20\n7\n 30\n5\n 40\n3\n  1\n1/2\n  7\nROMANS\n",
      converted(mtext).drawing);
}

TEST(ConvertMtextTest, TheAttachmentPointGivesJustificationAndBaselines) {
  // Two lines at height 3, 5 apart; the block from the first line's top to
  // the last baseline is 8 high.
  struct Case {
    const char* attachment;
    const char* justification;  // "(none)" for left
    double first_baseline;
    double line_width_share;  // of the line's width, left of the insertion point
  };
  // For the middle row the 8 high block has its top at 4, so its first baseline is 4 - 3 = 1; for
  // the bottom row the last baseline is at 0 and the first at 5. The values 0 and 12 lie outside 1
  // to 9 and count as top left.
  const Case cases[] = {
      {"1", "(none)", -3, 0}, {"2", "1", -3, 0.5},    {"3", "2", -3, 1},       {"4", "(none)", 1, 0},
      {"5", "1", 1, 0.5},     {"6", "2", 1, 1},       {"7", "(none)", 5, 0},   {"8", "1", 5, 0.5},
      {"9", "2", 5, 1},       {"0", "(none)", -3, 0}, {"12", "(none)", -3, 0},
  };
  const double width = 0.6 * 3 * 2;  // "AB": two average characters
  for (const Case& c : cases) {
    std::string drawing =
        converted(
            record_of({{0, "MTEXT"}, {10, "0"}, {20, "0"}, {40, "3"}, {71, c.attachment}, {1, "AB\\PCD"}}))
            .drawing;
    for (int line = 0; line < 2; ++line) {
      double baseline = c.first_baseline - 5 * line;
      EXPECT_EQ(c.justification, text_group(drawing, line, 72)) << c.attachment;
      EXPECT_NEAR(-c.line_width_share * width, text_real(drawing, line, 10), 1e-12) << c.attachment;
      EXPECT_EQ(baseline, text_real(drawing, line, 20)) << c.attachment;
      // A left-justified line has no second point, so 11, 21 and 31 are looked up only for the
      // others.
      if (std::string(c.justification) != "(none)") {
        EXPECT_EQ(0, text_real(drawing, line, 11)) << c.attachment;
        EXPECT_EQ(baseline, text_real(drawing, line, 21)) << c.attachment;
        // Compared as text, since a missing 31 would also read as the number 0.
        EXPECT_EQ("0", text_group(drawing, line, 31)) << c.attachment;
      }
    }
  }
}

TEST(ConvertMtextTest, DirectionFromTheVectorBeforeTheRotation) {
  struct Case {
    // Groups added after the common ones, in this order.
    std::vector<std::pair<int, const char*>> direction;
    const char* rotation;  // TEXT group 50
    double x;              // of the first line's insertion point, top left at the origin
    double y;
  };
  // The first baseline lies one height, 2, from the origin, away from the text's up. At 90 degrees
  // up is world -X, which puts it at (2, 0). Angles are brought into 0 up to 360, so -90 is
  // written as 270 and 450 as 90.
  const Case cases[] = {
      {{}, "(none)", 0, -2},
      {{{50, "90"}}, "90", 2, 0},  // degrees, as LibreCAD and ezdxf write it
      {{{50, "180"}}, "180", 0, 2},
      {{{50, "-90"}}, "270", -2, 0},
      {{{50, "450"}}, "90", 2, 0},
      {{{11, "0"}, {21, "2"}, {31, "0"}, {50, "45"}}, "90", 2, 0},    // the vector wins
      {{{11, "0"}, {21, "0"}, {31, "0"}, {50, "180"}}, "180", 0, 2},  // a zero vector does not
      {{{11, "-1"}, {21, "0"}, {31, "0"}}, "180", 0, 2},
      {{{75, "2"}, {50, "30"}}, "(none)", 0, -2},  // a column height, not a rotation
  };
  for (const Case& c : cases) {
    EntityRecord mtext = record_of({{0, "MTEXT"}, {10, "0"}, {20, "0"}, {40, "2"}, {1, "A"}});
    for (const auto& [code, value] : c.direction) mtext.add(code, value);
    std::string drawing = converted(mtext).drawing;
    EXPECT_EQ(c.rotation, text_group(drawing, 0, 50)) << c.rotation;
    // Exact equality works because the quarter turns use unit vectors of whole numbers instead of
    // sines and cosines.
    EXPECT_EQ(c.x, text_real(drawing, 0, 10)) << c.rotation;
    EXPECT_EQ(c.y, text_real(drawing, 0, 20)) << c.rotation;
  }
}

TEST(ConvertMtextTest, AnEmbeddedObjectIsNotRead) {
  // Drawings of R2018 repeat codes after 101 with other meanings.
  std::string drawing = converted(record_of({{0, "MTEXT"},
                                             {10, "0"},
                                             {20, "0"},
                                             {40, "2"},
                                             {50, "90"},
                                             {1, "A"},
                                             {101, "Embedded Object"},
                                             {70, "1"},
                                             {10, "1"},
                                             {20, "0"},
                                             {11, "5"},
                                             {21, "5"},
                                             {40, "9"}}))
                            .drawing;
  // A vector 11/21 stands only after the 101; if it were read it would win over the 50 and turn
  // the text to 45 degrees.
  EXPECT_EQ("90", text_group(drawing, 0, 50));
  EXPECT_EQ("2", text_group(drawing, 0, 40));
  // At 90 degrees the first baseline lies one height, 2, to the right of the insertion point (0,
  // 0).
  EXPECT_EQ(2, text_real(drawing, 0, 10));
}

TEST(ConvertMtextTest, AnAngleOffTheAxesPlacesLinesAcrossIt) {
  std::string drawing =
      converted(record_of({{0, "MTEXT"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "30"}, {1, "A\\PB"}})).drawing;
  // The distance between baselines, 5/3 of the height 2, about 3.33.
  const double pitch = 5.0 / 3.0 * 2;
  for (int line = 0; line < 2; ++line) {
    double across = 2 + line * pitch;  // below the insertion point, square to the baselines
    EXPECT_DOUBLE_EQ(30, text_real(drawing, line, 50));
    EXPECT_NEAR(1 + across * 0.5, text_real(drawing, line, 10), 1e-12);
    EXPECT_NEAR(1 - across * std::sqrt(0.75), text_real(drawing, line, 20), 1e-12);
  }
}

TEST(ConvertMtextTest, SeenFromBelowTheLinesAreMirroredAboutTheirBaselines) {
  // Extrusion -Z with rotation 0: the object X axis is world -X, so the
  // text runs from x = 10 to the left, its letters above its baseline
  // y = -3: at rotation 180, upside down.
  const double width = 0.6 * 3 * 2;
  struct Case {
    const char* attachment;
    const char* justification;
    double insertion_x;
  };
  // The layout puts the start of a centred line at -1.8 and of a right-justified one at -3.6;
  // running along world -X these become 10 + 1.8 and 10 + 3.6.
  const Case cases[] = {
      {"1", "(none)", 10},
      {"2", "1", 10 + width / 2},
      {"3", "2", 10 + width},
  };
  for (const Case& c : cases) {
    std::string drawing = converted(record_of({{0, "MTEXT"},
                                               {10, "10"},
                                               {20, "0"},
                                               {30, "4"},
                                               {40, "3"},
                                               {71, c.attachment},
                                               {1, "AB"},
                                               {210, "0"},
                                               {220, "0"},
                                               {230, "-1"}}))
                              .drawing;
    EXPECT_EQ(c.justification, text_group(drawing, 0, 72)) << c.attachment;
    // The rotation 0 about -Z is 180 - 0 in world terms.
    EXPECT_EQ("180", text_group(drawing, 0, 50)) << c.attachment;
    EXPECT_EQ("4", text_group(drawing, 0, 71)) << c.attachment;
    EXPECT_NEAR(c.insertion_x, text_real(drawing, 0, 10), 1e-12) << c.attachment;
    // The baselines run along -X and the view is from below, which makes up world +Y, so the first
    // baseline is at -3 as it would be from above.
    EXPECT_EQ(-3, text_real(drawing, 0, 20)) << c.attachment;
    // The insertion point is a world point, so its Z is not negated under extrusion -Z.
    EXPECT_EQ("4", text_group(drawing, 0, 30)) << c.attachment;
    if (std::string(c.justification) != "(none)") {
      // The alignment point stays at the insertion point while only the start of the line moves
      // with the width.
      EXPECT_EQ(10, text_real(drawing, 0, 11)) << c.attachment;
      EXPECT_EQ(-3, text_real(drawing, 0, 21)) << c.attachment;
    }
  }
}

TEST(ConvertMtextTest, SeenFromBelowWithAWorldDirectionTheLinesStackTheOtherWay) {
  // The direction vector is a world vector; seen from below the text's up
  // lies to the right of it, so the first baseline lies above the
  // insertion point and the letters below their baselines.
  std::string drawing = converted(record_of({{0, "MTEXT"},
                                             {10, "0"},
                                             {20, "0"},
                                             {40, "3"},
                                             {11, "1"},
                                             {21, "0"},
                                             {31, "0"},
                                             {1, "AB\\PCD"},
                                             {230, "-1"}}))
                            .drawing;
  for (int line = 0; line < 2; ++line) {
    // The vector (1, 0) is used as it stands, without the 180 degree turn that a rotation gets
    // under extrusion -Z.
    EXPECT_EQ("(none)", text_group(drawing, line, 50));
    EXPECT_EQ("4", text_group(drawing, line, 71));
    EXPECT_EQ("(none)", text_group(drawing, line, 72));
    EXPECT_EQ(0, text_real(drawing, line, 10));
    // Up is world -Y here, so the layout's baselines at -3 and -8 land at 3 and 8.
    EXPECT_EQ(3 + 5 * line, text_real(drawing, line, 20));
  }
  // From above the same MTEXT writes no 71.
  drawing = converted(record_of({{0, "MTEXT"}, {40, "3"}, {1, "AB"}, {230, "1"}})).drawing;
  EXPECT_EQ("(none)", text_group(drawing, 0, 71));
}

TEST(ConvertMtextTest, WhatCannotBeDrawnGoesWholeToTheNonCompatibleFile) {
  // The record they are added to has no height, so each case that fails for another reason brings
  // a valid 40 of its own.
  const std::vector<std::pair<int, const char*>> cases[] = {
      {{40, "2"}, {210, "0"}, {220, "1"}, {230, "1"}},  // a tilted plane
      {{40, "2"}, {210, "1"}, {220, "0"}, {230, "0"}},
      {{40, "0"}},
      {{40, "-1"}},
      {},  // no height
      {{40, "nan"}},
      {{40, "2"}, {10, "inf"}},
      {{40, "1e308"}},  // its lines would lie beyond the reals
  };
  for (const auto& groups : cases) {
    // Two lines are needed for the 1e308 case: that height is itself finite, but the second
    // baseline, 8/3 of it down, overflows to infinity.
    EntityRecord mtext = record_of({{0, "MTEXT"}, {8, "0"}, {1, "A\\PB"}});
    for (const auto& [code, value] : groups) mtext.add(code, value);
    TextLaterOutput out = converted(mtext);
    // Even when only the second line fails, the first must not have been drawn: the lines are all
    // placed before one is written.
    EXPECT_EQ("", out.drawing);
    // Writing the record directly gives the text that the diverted copy has to equal, group for
    // group.
    TextLaterOutput whole;
    whole.entity(mtext);
    EXPECT_EQ(whole.drawing, out.diverted);
  }
}

TEST(ConvertMtextTest, OtherEntitiesAreNotItsCase) {
  MtextWork work;
  TextLaterOutput out;
  EXPECT_FALSE(convert_mtext(record_of({{0, "TEXT"}, {40, "2"}, {1, "A"}}), {kUtf8, nullptr}, work, out));
  EXPECT_EQ("", out.drawing);
  EXPECT_EQ("", out.diverted);
}

TEST(ConvertMtextTest, MtextWithoutTextGoesWholeToTheNonCompatibleFile) {
  // Of its three lines the first holds only a code, the second a space and the last nothing, so no
  // line has text to draw.
  EntityRecord mtext = record_of({{0, "MTEXT"}, {40, "2"}, {1, "{\\H2;}\\P \\P"}});
  TextLaterOutput out = converted(mtext);
  EXPECT_EQ("", out.drawing);
  TextLaterOutput whole;
  whole.entity(mtext);
  EXPECT_EQ(whole.drawing, out.diverted);
}

TEST(ConvertMtextTest, TheStyleWidthFactorDecidesWhereLinesBreak) {
  // "AB CD" at height 3 is 27 tenths of the height wide at factor 1 (8.1),
  // 3.24 at factor 0.4; the reference width is 3.7.
  TextStyleWidths styles;
  styles.add("Narrow", 0.4);
  struct Case {
    const char* style;
    const char* second_line;
  };
  // At factor 0.4 the whole text fits in 3.7 and there is no second TEXT. At factor 1 it does not,
  // and breaks before CD, AB alone being 3.6 wide. The name is matched in either case of letters,
  // and a style not in the table counts as 1, as does no style.
  const Case cases[] = {{"NARROW", "(none)"}, {"narrow", "(none)"}, {"OTHER", "CD"}, {nullptr, "CD"}};
  for (const Case& c : cases) {
    EntityRecord mtext = record_of({{0, "MTEXT"}, {40, "3"}, {41, "3.7"}, {1, "AB CD"}});
    if (c.style != nullptr) mtext.add(7, c.style);
    std::string drawing = converted(mtext, {kUtf8, &styles}).drawing;
    EXPECT_EQ(c.second_line, text_group(drawing, 1, 1)) << (c.style ? c.style : "no style");
  }
  // Without the table every factor counts as 1.
  std::string drawing =
      converted(record_of({{0, "MTEXT"}, {40, "3"}, {41, "3.7"}, {7, "NARROW"}, {1, "AB CD"}})).drawing;
  EXPECT_EQ("CD", text_group(drawing, 1, 1));
}

TEST(ConvertMtextTest, StandardStyleIsLeftOut) {
  // The name is compared without regard to case, so both spellings count as the default and write
  // no 7.
  for (const char* style : {"STANDARD", "Standard"}) {
    std::string drawing = converted(record_of({{0, "MTEXT"}, {40, "3"}, {7, style}, {1, "A"}})).drawing;
    EXPECT_EQ("(none)", text_group(drawing, 0, 7)) << style;
  }
}

TEST(ConvertMtextTest, TextIsWrittenInWindows1252AndCutToALineOfTheReader) {
  struct Case {
    DrawingEncoding encoding;
    std::string contents;
    std::string value;
  };
  // The limit counts bytes after conversion. After kMaxTextValue - 1 letters one accented letter,
  // two bytes in UTF-8 but one in Windows-1252, still fits and the second is cut. After
  // kMaxTextValue - 2 letters the degree sign, written as the three bytes %%d, does not fit and is
  // dropped whole instead of being split.
  const Case cases[] = {
      {kUtf8, "45\\U+00B0 caf\xC3\xA9", "45%%d caf\xE9"},
      {{false, &ansi_1252()}, "45\\U+00B0 caf\xE9", "45%%d caf\xE9"},
      {kUtf8, std::string(300, 'W'), std::string(kMaxTextValue, 'W')},
      {kUtf8, std::string(kMaxTextValue - 1, 'a') + "\xC3\xA9\xC3\xA9",
       std::string(kMaxTextValue - 1, 'a') + "\xE9"},
      {kUtf8, std::string(kMaxTextValue - 2, 'a') + "\\U+00B0", std::string(kMaxTextValue - 2, 'a')},
  };
  for (const Case& c : cases) {
    EntityRecord mtext = record_of({{0, "MTEXT"}, {40, "1"}});
    // Added apart from record_of, which takes C strings, as these contents are built as
    // std::string.
    mtext.add(1, c.contents);
    EXPECT_EQ(c.value, text_group(converted(mtext, {c.encoding, nullptr}).drawing, 0, 1));
  }
}

// The MTEXTs of the public drawings; the expected values are those that
// ezdxf reads from them.
TEST(ConvertMtextTest, TheMtextsOfThePublicDrawings) {
  struct Case {
    const char* drawing;
    // The index of the MTEXT among those of its drawing, from 0.
    int mtext;
    const char* text;
    double x;
    double y;
    const char* height;
    const char* style;
  };
  const Case cases[] = {
      // Top left at (0, 20), height 20: the baseline one height lower.
      {"r2007_librecad_mtext.dxf", 0, "ISO TEXT", 0, 0, "20", "iso"},
      // Bottom left at (0, 100): the baseline on it.
      {"r2007_librecad_mtext.dxf", 1, "UNICODE TEXT", 0, 100, "30", "unicode"},
      // "This\~is\~an\~example.": no-break spaces, top left at
      // (67.7551020408163254, 67.7551020408163254), height 3.5.
      {"r2000_qcad_dxflib2048_example.dxf", 0, "This is an example.", 67.7551020408163254,
       67.7551020408163254 - 3.5, "3.5", "normallatin1"},
  };
  for (const Case& c : cases) {
    testing::DrawingRecords drawing =
        testing::read_drawing_records(std::filesystem::path(TRAVO_CORPUS_DIR) / c.drawing, "MTEXT");
    // The first drawing that cannot be read skips the rest of the test, so a checkout without the
    // corpus does not fail.
    if (!drawing.read) GTEST_SKIP() << "no corpus";
    // Ends the test before an index past the entities read is used below.
    ASSERT_LT(c.mtext, static_cast<int>(drawing.entities.size())) << c.drawing;
    // The encoding comes from the drawing itself, unlike the fixed one of the other tests.
    std::string out = converted(drawing.entities[c.mtext], {drawing.encoding, nullptr}).drawing;
    EXPECT_EQ(c.text, text_group(out, 0, 1)) << c.drawing;
    EXPECT_EQ("(none)", text_group(out, 1, 1)) << c.drawing;  // one line each
    // Exact, since unrotated text is placed with the whole unit vectors (1, 0) and (0, 1), which
    // add no rounding of their own.
    EXPECT_EQ(c.x, text_real(out, 0, 10)) << c.drawing;
    EXPECT_EQ(c.y, text_real(out, 0, 20)) << c.drawing;
    EXPECT_EQ(c.height, text_group(out, 0, 40)) << c.drawing;
    EXPECT_EQ(c.style, text_group(out, 0, 7)) << c.drawing;
    EXPECT_EQ("0", text_group(out, 0, 8)) << c.drawing;
    EXPECT_EQ("(none)", text_group(out, 0, 72)) << c.drawing;
  }
}

}  // namespace
}  // namespace travo
