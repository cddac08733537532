// Tests of the text that the walk over a later-release drawing produces.
#include "later/produced_text.h"

#include <gtest/gtest.h>

#include <string>

#include "stream/format.h"

namespace travo {
namespace {

// Takes everything produced, `piece` bytes at a time.
std::string take_all(ProducedText& text, std::size_t piece) {
  std::string out;
  char buffer[4096];
  while (!text.drained()) out.append(buffer, text.take(buffer, piece));
  return out;
}

TEST(ProducedTextTest, GroupsReadAsTheTextOutputWritesThem) {
  ProducedText text;
  TextLaterOutput expected;
  for (LaterOutput* out : {static_cast<LaterOutput*>(&text), static_cast<LaterOutput*>(&expected)}) {
    out->group(0, "LINE");
    out->group(8, "");
    out->real(10, 2.5);
    out->integer(62, 7);
    out->group(1071, "12");
    out->group(-1, "x");
  }
  EXPECT_EQ(take_all(text, 3), expected.drawing);
  EXPECT_EQ(expected.drawing.substr(0, 15), "  0\nLINE\n  8\n\n ");
}

// Vertices made in one piece read as their groups one by one: with and
// without elevation and bulge, a negative zero, a long layer name, reals
// in both forms.
TEST(ProducedTextTest, VerticesReadAsTheirGroups) {
  struct Case {
    const char* layer;
    double x, y, elevation, bulge;
  };
  const std::string long_layer(300, 'L');
  const Case cases[] = {
      {"WALLS", 8573.7170140937, 302.39262396460134, 0, 0.07883883446830002},
      {"0", -0.0, 1e-7, 41.25, 0},
      {long_layer.c_str(), 1.5e20, -123456.75, -3, -1},
      {"", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ProducedText text;
    TextLaterOutput expected;
    text.vertex(c.layer, c.x, c.y, c.elevation, c.bulge);
    expected.group(0, "VERTEX");
    expected.group(8, c.layer);
    expected.real(10, c.x);
    expected.real(20, c.y);
    if (c.elevation != 0) expected.real(30, c.elevation);
    if (c.bulge != 0) expected.real(42, c.bulge);
    EXPECT_EQ(take_all(text, 5), expected.drawing) << c.layer;
  }
}

TEST(ProducedTextTest, DivertedGroupsAreMarked) {
  ProducedText text;
  text.divert(100, "AcDbEntity");
  EXPECT_EQ(take_all(text, 4096), std::string(1, kDivertedGroupMark) + "100\nAcDbEntity\n");
}

// A unit larger than the first storage, and groups added while some of
// the text is not yet taken: every byte comes out once, in order.
TEST(ProducedTextTest, TextGrowsAndKeepsWhatIsNotYetTaken) {
  ProducedText text;
  std::string expected;
  const std::string long_value(100000, 'w');
  text.group(1, long_value);
  append_group_text(expected, 1, long_value);
  char buffer[10];
  std::string out(buffer, text.take(buffer, sizeof buffer));
  for (int i = 0; i < 20000; ++i) {
    text.group(10, std::to_string(i));
    append_group_text(expected, 10, std::to_string(i));
  }
  out += take_all(text, 777);
  EXPECT_EQ(out, expected);
  text.group(0, "EOF");
  EXPECT_EQ(take_all(text, 1), "  0\nEOF\n");
}

}  // namespace
}  // namespace travo
