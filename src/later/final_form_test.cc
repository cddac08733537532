// Tests of the curves' entities written in their final form: what the
// produced text then holds, the final text, and the entities that go the
// usual way instead.
#include "later/final_form.h"

#include <gtest/gtest.h>

#include <string>

#include "later/curve_output.h"
#include "later/produced_text.h"

namespace travo {
namespace {

std::string take_all(ProducedText& text) {
  std::string out;
  char buffer[4096];
  while (!text.drained()) out.append(buffer, text.take(buffer, sizeof buffer));
  return out;
}

const std::string kMark = std::string("  0\n") + kFinalEntitiesMark + "\n";

BulgePolyline closed_pair() {
  BulgePolyline polyline;
  polyline.vertices = {{1.5, -2.0, 0.25}, {3.0, 4.0, 0.0}};
  polyline.elevation = 2.0;
  polyline.closed = true;
  return polyline;
}

TEST(FinalFormTest, PolylineTakesItsFinalFormAndLeavesAMark) {
  FinalEntities entities;
  ProducedText text;
  text.write_final_to(&entities);
  EntityStyle style;
  style.layer = "CURVES";
  style.colour = "     5";
  write_bulge_polyline(style, closed_pair(), text);
  EXPECT_EQ(take_all(text), kMark);
  ASSERT_FALSE(entities.empty());
  // The head without its 10, 20 and 30; the vertices' 30 as 38.
  EXPECT_EQ(entities.front_text(),
            "  0\r\nPOLYLINE\r\n  8\r\nCURVES\r\n 62\r\n     5\r\n 66\r\n1\r\n 70\r\n1\r\n"
            "  0\r\nVERTEX\r\n  8\r\nCURVES\r\n 10\r\n1.5\r\n 20\r\n-2\r\n 38\r\n2\r\n 42\r\n0.25\r\n"
            "  0\r\nVERTEX\r\n  8\r\nCURVES\r\n 10\r\n3\r\n 20\r\n4\r\n 38\r\n2\r\n"
            "  0\r\nSEQEND\r\n  8\r\nCURVES\r\n");
  const FinalEntities::Entry& entry = entities.front();
  // POLYLINE 8 groups, two VERTEX of 6 and 5, SEQEND 2.
  EXPECT_EQ(entry.lines, 2u * (8 + 6 + 5 + 2));
  ASSERT_EQ(entry.run_count, 3);
  EXPECT_EQ(entry.runs[1].type, kVertex);
  EXPECT_EQ(entry.runs[1].count, 2u);
}

TEST(FinalFormTest, ChainOf3dLinesTakesItsFinalForm) {
  FinalEntities entities;
  ProducedText text;
  text.write_final_to(&entities);
  const Point3 points[] = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}};
  write_3dline_chain(EntityStyle(), points, text);
  EXPECT_EQ(take_all(text), kMark);
  ASSERT_FALSE(entities.empty());
  EXPECT_EQ(
      entities.front_text(),
      "  0\r\n3DLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 30\r\n1\r\n 11\r\n1\r\n 21\r\n0\r\n 31\r\n2\r\n"
      "  0\r\n3DLINE\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n0\r\n 30\r\n2\r\n 11\r\n1\r\n 21\r\n1\r\n "
      "31\r\n3\r\n");
  EXPECT_EQ(entities.front().run_count, 1);
  EXPECT_EQ(entities.front().runs[0].count, 2u);
}

// A vertex given as texts: in final form its Z becomes the elevation, the
// usual way it is its groups one by one.
TEST(FinalFormTest, VertexOfTextsTakesItsFinalForm) {
  VertexTexts vertex;
  vertex.layer = "CURVES";
  vertex.x = "1.25";
  vertex.y = "-3";
  vertex.has_elevation = true;
  vertex.elevation = "1.5";
  vertex.has_end_width = true;
  vertex.end_width = "0.20";
  vertex.has_bulge = true;
  vertex.bulge = "0.5";
  FinalEntities entities;
  ProducedText text;
  text.write_final_to(&entities);
  ASSERT_TRUE(text.begin_final());
  text.group(0, "POLYLINE");
  text.group(8, "CURVES");
  text.vertex_texts(vertex);
  ASSERT_TRUE(text.end_final());
  EXPECT_EQ(take_all(text), kMark);
  EXPECT_EQ(entities.front_text(),
            "  0\r\nPOLYLINE\r\n  8\r\nCURVES\r\n"
            "  0\r\nVERTEX\r\n  8\r\nCURVES\r\n 10\r\n1.25\r\n 20\r\n-3\r\n 38\r\n1.5\r\n 41\r\n0.20\r\n"
            " 42\r\n0.5\r\n");
  EXPECT_EQ(entities.front().lines, 2u * (2 + 7));
  ProducedText usual;
  usual.vertex_texts(vertex);
  EXPECT_EQ(take_all(usual), "  0\nVERTEX\n  8\nCURVES\n 10\n1.25\n 20\n-3\n 30\n1.5\n 41\n0.20\n 42\n0.5\n");
}

// The texts of a vertex that may be any text are checked: one that would
// not read back as the same line keeps the polyline out of final form.
TEST(FinalFormTest, VertexOfTextsWithATextThatWouldNotReadBackIsNotFinal) {
  struct Case {
    const char* name;
    std::string layer, start_width, end_width;
  };
  const Case cases[] = {
      {"the layer", "A\rB", "0.5", "0.5"},
      {"the start width", "CURVES", "0.5\n", "0.5"},
      {"the end width", "CURVES", "0.5", std::string(300, '5')},
  };
  for (const Case& c : cases) {
    VertexTexts vertex;
    vertex.layer = c.layer;
    vertex.x = "1.25";
    vertex.y = "-3";
    vertex.has_start_width = vertex.has_end_width = true;
    vertex.start_width = c.start_width;
    vertex.end_width = c.end_width;
    FinalEntities entities;
    ProducedText text;
    text.write_final_to(&entities);
    ASSERT_TRUE(text.begin_final());
    text.group(0, "POLYLINE");
    text.group(8, "CURVES");
    text.vertex_texts(vertex);
    EXPECT_FALSE(text.end_final()) << c.name;
    EXPECT_TRUE(entities.empty()) << c.name;
  }
}

// Where the final form cannot be written, or must not be, the entities go
// as groups for the translation, and nothing is queued.
TEST(FinalFormTest, EntitiesGoTheUsualWayWhereTheyMust) {
  struct Case {
    const char* name;
    std::string layer;
    bool sink;
    bool polyline_open;
  };
  const Case cases[] = {
      {"a layer holding a CR", "A\rB", true, false},
      {"a layer too long for a line", std::string(300, 'A'), true, false},
      {"a polyline still open", "CURVES", true, true},
      {"no sink", "CURVES", false, false},
  };
  for (const Case& c : cases) {
    FinalEntities entities;
    ProducedText text;
    TextLaterOutput usual;
    if (c.sink) text.write_final_to(&entities);
    EntityStyle style;
    style.layer = c.layer;
    if (c.polyline_open) {
      for (LaterOutput* out : {static_cast<LaterOutput*>(&text), static_cast<LaterOutput*>(&usual)}) {
        out->group(0, "POLYLINE");
        out->group(8, "0");
      }
    }
    write_bulge_polyline(style, closed_pair(), text);
    write_bulge_polyline(style, closed_pair(), usual);
    EXPECT_EQ(take_all(text), usual.drawing) << c.name;
    EXPECT_TRUE(entities.empty()) << c.name;
  }
}

// An entity whose text is discarded (a stretch's walk looks at the entity
// past its end and leaves it to the next) takes its queued entry with it.
TEST(FinalFormTest, DiscardForgetsTheEntriesOfTheTextNotTaken) {
  FinalEntities entities;
  ProducedText text;
  text.write_final_to(&entities);
  write_bulge_polyline(EntityStyle(), closed_pair(), text);
  EXPECT_EQ(take_all(text), kMark);
  write_bulge_polyline(EntityStyle(), closed_pair(), text);
  text.discard();
  ASSERT_FALSE(entities.empty());
  entities.pop_front();
  EXPECT_TRUE(entities.empty());
  // A discard with nothing pending keeps the entries already taken.
  write_bulge_polyline(EntityStyle(), closed_pair(), text);
  EXPECT_EQ(take_all(text), kMark);
  text.discard();
  EXPECT_FALSE(entities.empty());
}

TEST(FinalFormTest, ValuesThatReadBackWhole) {
  EXPECT_TRUE(reads_back_whole(""));
  EXPECT_TRUE(reads_back_whole("Walls 1"));
  EXPECT_FALSE(reads_back_whole("A\nB"));
  EXPECT_FALSE(reads_back_whole("A\r"));
  EXPECT_FALSE(reads_back_whole(std::string(kMaxLineChars, 'x')));
  // A line end at every place of values of every length up to three words.
  for (std::size_t length = 1; length <= 24; ++length) {
    const std::string plain(length, '\x0b');
    EXPECT_TRUE(reads_back_whole(plain)) << length;
    for (std::size_t at = 0; at < length; ++at) {
      for (char end : {'\n', '\r'}) {
        std::string value = plain;
        value[at] = end;
        EXPECT_FALSE(reads_back_whole(value)) << length << " " << at;
      }
    }
  }
  EXPECT_TRUE(reads_back_whole("\x8a\x8d\x1a\x0c\x0e\x09\xff\x80\x01"));
}

}  // namespace
}  // namespace travo
