// Tests of the vertex loop shared by the 3D polyline and mesh conversions.
#include "geometry/polyline_3dlines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"
#include "translation/tables.h"

namespace travo {
namespace {

using test::groups;

// The groups of the vertex's coordinates as the conversions write them.
std::string text_of(const Vertex& vertex) { return std::string(vertex.text.text, vertex.text.length); }

class VertexLoopTest : public test::StreamTest {
 protected:
  // Serves `entities` (each from its name on, as after the header's
  // closing "  0" line) and collects the vertices that count.
  std::vector<Vertex> retained(const std::string& entities, bool spline_fit) {
    load(entities);
    std::vector<Vertex> vertices;
    Vertex vertex;
    while (next_retained_vertex(t(), spline_fit, &vertex)) vertices.push_back(vertex);
    return vertices;
  }
};

TEST_F(VertexLoopTest, AbsentGroupsGiveZero) {
  std::vector<Vertex> v = retained("VERTEX\n" + groups({"20", "2.5", "0", "SEQEND"}), false);
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ(" 10\r\n0.0000\r\n 20\r\n2.5000\r\n 30\r\n0.0000\r\n", text_of(v[0]));
  EXPECT_EQ(0, v[0].flags);
  EXPECT_EQ("SEQEND\n", std::string(t().code_line.view()));
}

// A coordinate kept as text still gives its number where another one
// needs the vertex written from its numbers.
TEST_F(VertexLoopTest, CoordinatesKeptAsTextGiveTheirNumbersWhereNeeded) {
  std::vector<Vertex> v = retained("VERTEX\n" + groups({"10", "1.5", "20", "1e300", "0", "SEQEND"}), false);
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ(0, v[0].text.length);
  EXPECT_EQ(1.5, v[0].x);
  EXPECT_EQ(1e300, v[0].y);
}

// A repeated coordinate whose line holds no number leaves the one before,
// whether that was kept as text or read as a number.
TEST_F(VertexLoopTest, ALineWithoutANumberLeavesTheCoordinateBefore) {
  const std::string kept = " 10\r\n1.2500\r\n 20\r\n-3.0000\r\n 30\r\n0.0000\r\n";
  const char* cases[][2] = {{"1.25", "abc"},
                            {"1.25e0", "abc"},
                            {"1.25", "-."},
                            {"1.25", "-not a number, but long"},
                            {"1.25", "-."}};
  for (const auto& c : cases) {
    const std::string entities = "VERTEX\n" + groups({"10", c[0], "20", "-3", "10", c[1], "0", "SEQEND"});
    EXPECT_EQ(kept, text_of(retained(entities, false)[0])) << c[0] << " then " << c[1];
  }
}

// Vertices read where their groups stand in the input (LF line ends) and
// through the line buffers (CR LF) come out alike.
TEST_F(VertexLoopTest, VerticesReadAlikeWhereverTheirGroupsAreRead) {
  const std::vector<std::vector<std::string>> cases = {
      {"8", "0", "10", "1.25", "20", "-3", "30", "0.5", "70", "32"},
      {"10", "1e300", "20", "2", "42", "0.5"},
      {"10", "1.25", "10", "abc", "20", "12345.678901234567", "70", " 16 "},
      {"5", "1F", "10", std::string(30, '7') + ".5", "30", "-0.00005"},
  };
  for (const std::vector<std::string>& vertex : cases) {
    std::vector<std::string> pairs = vertex;
    for (const char* tail : {"0", "SEQEND"}) pairs.push_back(tail);
    const std::string lf = "VERTEX\n" + groups(pairs);
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<Vertex> a = retained(lf, false);
    const std::vector<Vertex> b = retained(crlf, false);
    ASSERT_EQ(1u, a.size()) << vertex[1];
    ASSERT_EQ(1u, b.size()) << vertex[1];
    EXPECT_EQ(text_of(b[0]), text_of(a[0])) << vertex[1];
    EXPECT_EQ(b[0].x, a[0].x) << vertex[1];
    EXPECT_EQ(b[0].y, a[0].y) << vertex[1];
    EXPECT_EQ(b[0].z, a[0].z) << vertex[1];
    EXPECT_EQ(b[0].flags, a[0].flags) << vertex[1];
  }
}

TEST_F(VertexLoopTest, SplineFitPassesOverFrameControlPoints) {
  const std::string entities = "VERTEX\n" + groups({"10", "1", "70", "16", "0", "VERTEX", "10", "2", "70",
                                                    "8", "0", "VERTEX", "10", "3", "0", "SEQEND"});
  std::vector<Vertex> all = retained(entities, false);
  ASSERT_EQ(3u, all.size());
  std::vector<Vertex> fitted = retained(entities, true);
  ASSERT_EQ(2u, fitted.size());
  EXPECT_EQ(2.0, fitted[0].x);
  EXPECT_EQ(3.0, fitted[1].x);
}

// The name line and the groups of another entity go to the non-compatible
// file.
TEST_F(VertexLoopTest, OtherEntitiesArePassedOverToTheNoncompatibleFile) {
  const std::string entities = "TEXT\n" + groups({"1", "NOTE", "0", "VERTEX", "10", "7", "0", "SEQEND"});
  std::vector<Vertex> v = retained(entities, false);
  ASSERT_EQ(1u, v.size());
  EXPECT_EQ(7.0, v[0].x);
  EXPECT_EQ("TEXT\r\n  1\r\nNOTE\r\n", noncompatible_text());
}

TEST_F(VertexLoopTest, ShowsEachVertexOnTheStatusLine) {
  retained("VERTEX\n" + groups({"0", "VERTEX", "0", "SEQEND"}), false);
  EXPECT_EQ("VERTEX\nVERTEX\n", status_texts());
}

// The names looked up once per polyline give what find_name gives, with
// the default names and with names that /E has taken out of use.
TEST_F(VertexLoopTest, PolylineNamesAgreeWithFindName) {
  const char* lines[] = {"VERTEX\n", "SEQEND\n", "VERTEXX\n", "VERTEX", "SEQEND \n", "LINE\n", "POINT\n", ""};
  for (bool renamed : {false, true}) {
    SetUp();
    if (renamed) {
      options.entity_names[kVertex] = "***";
      options.entity_names[kSeqend] = "SEQ";
    }
    start_translation();
    const PolylineNames names(t());
    for (const char* text : lines) {
      Line line;
      line.assign(text);
      EXPECT_EQ(find_name(kEntityNameCount, line, options.entity_names.data()), names.find(line))
          << text << (renamed ? " renamed" : "");
    }
  }
}

}  // namespace
}  // namespace travo
