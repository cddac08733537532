// Tests of TOLERANCE as TEXTs in boxes of LINEs.
#include "later/entity_tolerance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_point;
using test::group_value;
using test::ReadEntity;
using test::RecordBuilder;

// Builds TOLERANCE records, passes them through convert_tolerance and checks the entities read
// back from the output, or the diverted text. This helper supplies a frame at (10, 20) seen from
// above, and convert runs it with default settings, from which the expected sizes follow. The
// plain text step is also tested directly.
EntityRecord tolerance(const char* text, const Point3& direction = {1, 0, 0}) {
  RecordBuilder b("TOLERANCE");
  b.text(5, "9F").text(100, "AcDbEntity").text(8, "GDT").text(62, "1").text(100, "AcDbFcf");
  b.text(3, "Standard").point(10, {10, 20, 0}).text(1, text).point(210, {0, 0, 1}).point(11, direction);
  return b.record();
}

struct Converted {
  std::vector<ReadEntity> drawing;
  std::string diverted;
};

// The record serves as its own as_read. Diverting counts as taking the entity, so true is expected
// for frames that cannot be drawn as well.
Converted convert(const EntityRecord& record) {
  LaterConversionSettings settings;
  ToleranceWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_tolerance(record, record, settings, work, out));
  return {test::read_entities(out.drawing), out.diverted};
}

TEST(ToleranceTest, PlainTextOfTheGdtSymbolsAndSeparators) {
  std::string plain;
  tolerance_plain_text("{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA%%vB^J{\\Fgdt;c}%%v0.1", plain);
  // The literal is split after the marks because a following A, B or 0 would be read as more
  // digits of the \x80 escape.
  EXPECT_EQ(plain,
            "POS\xEE\x80\x80%%c0.5(M)\xEE\x80\x80"
            "A\xEE\x80\x80"
            "B\nFLAT\xEE\x80\x80"
            "0.1");
}

TEST(ToleranceTest, EachCompartmentIsABoxWithItsText) {
  const Converted c = convert(tolerance("{\\Fgdt;j}%%v0.5%%vA"));
  std::vector<const ReadEntity*> texts;
  std::size_t lines = 0;
  for (const ReadEntity& e : c.drawing) {
    if (e.front().second == "TEXT") texts.push_back(&e);
    if (e.front().second == "LINE") ++lines;
    EXPECT_EQ(group_value(e, 8), "GDT");
  }
  // Stops the test here on a wrong count, since the lines below index the texts.
  ASSERT_EQ(texts.size(), 3u);
  // Three boxes of four lines each.
  EXPECT_EQ(lines, 12u);
  EXPECT_EQ(group_value(*texts[0], 1), "POS");
  EXPECT_EQ(group_value(*texts[1], 1), "0.5");
  EXPECT_EQ(group_value(*texts[2], 1), "A");
  // AutoCAD's defaults: text 0.18 high, gaps of 0.09; the first box's left
  // middle on the insertion point, its text one gap in and centred.
  EXPECT_EQ(group_value(*texts[0], 40), "0.18");
  EXPECT_NEAR(test::group_real(*texts[0], 10, 0), 10.09, 1e-12);
  // The box's top is at 20.18; less the gap of 0.09 and the height of 0.18, the baseline is at
  // 19.91.
  EXPECT_NEAR(test::group_real(*texts[0], 20, 0), 20 - 0.09, 1e-12);
  const Point3 first_corner = entity_point(c.drawing[0], 10);
  EXPECT_NEAR(first_corner.x, 10, 1e-12);
  // A row is 0.18 + 2 * 0.09 = 0.36 high, and half of it lies above the insertion point.
  EXPECT_NEAR(first_corner.y, 20.18, 1e-12);
  // Each text stands right of the one before.
  EXPECT_LT(test::group_real(*texts[0], 10, 0), test::group_real(*texts[1], 10, 0));
  EXPECT_LT(test::group_real(*texts[1], 10, 0), test::group_real(*texts[2], 10, 0));
}

TEST(ToleranceTest, RowsStandBelowEachOther) {
  const Converted c = convert(tolerance("{\\Fgdt;j}%%v0.5^J{\\Fgdt;c}%%v0.1"));
  std::vector<double> baselines;
  for (const ReadEntity& e : c.drawing) {
    if (e.front().second == "TEXT") baselines.push_back(test::group_real(e, 20, 0));
  }
  ASSERT_EQ(baselines.size(), 4u);
  // Texts 0 and 2 open the first and second rows, so their baselines differ by one row height.
  EXPECT_NEAR(baselines[0] - baselines[2], 0.36, 1e-12);
}

TEST(ToleranceTest, TurnedFrameTurnsItsTexts) {
  // The length of 2 also shows that the direction is scaled to a unit vector before use.
  const Converted c = convert(tolerance("A", {0, 2, 0}));
  for (const ReadEntity& e : c.drawing) {
    if (e.front().second == "TEXT") {
      EXPECT_EQ(test::group_real(e, 50, 0), 90);
    }
  }
}

TEST(ToleranceTest, FramesThatCannotBeDrawnAreMovedWhole) {
  // One record lacks group 1; the other has text but is seen from below. Missing coordinates read
  // as 0, so the absent point 10 is not what diverts the second.
  EntityRecord no_text = RecordBuilder("TOLERANCE").text(8, "0").point(10, {0, 0, 0}).record();
  EntityRecord below = RecordBuilder("TOLERANCE").text(1, "A").point(210, {0, 0, -1}).record();
  for (const EntityRecord* record : {&no_text, &below}) {
    const Converted c = convert(*record);
    EXPECT_TRUE(c.drawing.empty());
    EXPECT_NE(c.diverted.find("TOLERANCE"), std::string::npos);
  }
}

}  // namespace
}  // namespace travo
