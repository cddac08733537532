// Whole translations of 3D polylines, polygon meshes and, for Release 2.6,
// spline-fit polylines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "stream/format.h"
#include "stream/real_format.h"
#include "tests/translation_fixture.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Four decimals is how the expected CREATE text in the tests below writes its reals, so one helper
// serves both input and expectation. The buffer holds 31 characters; a longer number would be cut
// short, so it suits only small coordinates.
std::string fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", v);
  return text;
}

// A negative `flags` leaves group 70 out altogether, which differs from writing a 70 of zero. The
// vertex lies on layer 0 while `polyline` uses SKIN, so an expected line or face on SKIN shows
// that the layer comes from the POLYLINE and not from its vertices.
std::string vertex(double x, double y, double z, int flags = -1) {
  std::vector<std::string> g = {"0",  "VERTEX", "5",  "AA",     "8",  "0",
                                "10", fixed(x), "20", fixed(y), "30", fixed(z)};
  if (flags >= 0) g.insert(g.end(), {"70", std::to_string(flags)});
  return groups(g);
}

// The `extra` groups follow group 70, so a test can place mesh counts, an extrusion or a style
// where the flags have already been read.
std::string polyline(int flags, std::vector<std::string> extra = {}) {
  std::vector<std::string> g = {"0",    "POLYLINE", "5", "F0", "8",
                                "SKIN", "66",       "1", "70", std::to_string(flags)};
  g.insert(g.end(), extra.begin(), extra.end());
  return groups(g);
}

const std::string kSeqend = groups({"0", "SEQEND", "5", "F9", "8", "SKIN"});

std::string line3d(const double a[3], const double b[3]) {
  return groups({"0", "3DLINE", "8", "SKIN", "10", fixed(a[0]), "20", fixed(a[1]), "30", fixed(a[2]), "11",
                 fixed(b[0]), "21", fixed(b[1]), "31", fixed(b[2])});
}

// Bit 1 of the flags closes the chain, bit 4 marks a spline fit and bit 8 a 3D polyline. Flags 12
// (8 + 4) therefore drop the vertices flagged 16 and leave the single line A to B, while flags 8
// keep such a vertex as an ordinary point. Closing a chain of one vertex gives a line from A to A,
// and closing an empty one gives nothing.
TEST(PolylineTo3dLines, ChainsRetainedVertices) {
  const double A[3] = {0, 0, 0}, B[3] = {1, 0, 1}, C[3] = {1, 1, 2}, X[3] = {9, 9, 9};
  auto v = [](const double p[3], int flags = -1) { return vertex(p[0], p[1], p[2], flags); };
  const BodyCase cases[] = {
      {"open", polyline(8) + v(A) + v(B) + v(C) + kSeqend, line3d(A, B) + line3d(B, C), ""},
      {"closed", polyline(9) + v(A) + v(B) + v(C) + kSeqend, line3d(A, B) + line3d(B, C) + line3d(C, A), ""},
      {"spline-fit passes over control points",
       polyline(12) + v(X, 16) + v(A, 8) + v(B, 8) + v(X, 16) + kSeqend, line3d(A, B), ""},
      {"without spline bit control points count", polyline(8) + v(A, 16) + v(B) + kSeqend, line3d(A, B), ""},
      {"one vertex, closed", polyline(9) + v(A) + kSeqend, line3d(A, A), ""},
      {"one vertex, open", polyline(8) + v(A) + kSeqend, "", ""},
      {"closed without vertices writes nothing", polyline(9) + kSeqend, "", ""},
      {"no layer: layer 0; colour and linetype not carried",
       groups({"0", "POLYLINE", "62", "1", "6", "DASHED", "70", "8"}) + v(A) + v(B) + kSeqend,
       groups({"0", "3DLINE", "8", "0", "10", "0.0000", "20", "0.0000", "30", "0.0000", "11", "1.0000", "21",
               "0.0000", "31", "1.0000"}),
       ""},
  };
  for (const BodyCase& c : cases) expect_body_translation("ENTITIES", c);
}

// The stray TEXT must not break the chain: A and B are still joined by one line although the TEXT
// stands between them.
TEST(PolylineTo3dLines, OtherEntityInsideGoesToNoncompatibleFile) {
  const double A[3] = {0, 0, 0}, B[3] = {1, 0, 1};
  BodyCase c = {"stray entity",
                polyline(8) + vertex(A[0], A[1], A[2]) + groups({"0", "TEXT", "1", "X"}) +
                    vertex(B[0], B[1], B[2]) + kSeqend,
                line3d(A, B),
                "TEXT\n  1\nX\n",
                {},
                true};
  expect_body_translation("ENTITIES", c);
  // The same body in binary form has a different outcome, so it is checked apart: the run ends
  // with status 2 and an error message.
  RunResult binary = translate_text(to_binary(drawing("ENTITIES", c.input)), {"/C"});
  EXPECT_EQ(2, binary.status);
  EXPECT_NE(std::string::npos, binary.console.find("ERROR - INVALID BINARY FORMAT"));
}

// A mesh whose vertex k lies at (k, 10 k, 100 k).
std::string mesh(int flags, int m, int n, int vertices, std::vector<std::string> extra = {}) {
  // The vertex count is passed apart from M and N so that a test can supply fewer or more vertices
  // than the mesh declares.
  std::vector<std::string> head = {"71", std::to_string(m), "72", std::to_string(n)};
  head.insert(head.end(), extra.begin(), extra.end());
  std::string text = polyline(flags, head);
  for (int k = 0; k < vertices; ++k) text += vertex(k, 10 * k, 100 * k, 64);
  return text + kSeqend;
}

// `corners` must hold at least four vertex indices, in the order the face names them. Coordinates
// are rebuilt from the index by the rule `mesh` uses, so corner 5 becomes (5, 50, 500). `style`
// holds ready-made groups and goes between the layer and the first corner.
std::string face(std::vector<int> corners, const std::string& style = "") {
  std::string text = groups({"0", "3DFACE", "8", "SKIN"}) + style;
  const char* codes[4][3] = {{"10", "20", "30"}, {"11", "21", "31"}, {"12", "22", "32"}, {"13", "23", "33"}};
  for (int i = 0; i < 4; ++i) {
    int k = corners[i];
    text += groups({codes[i][0], fixed(k), codes[i][1], fixed(10 * k), codes[i][2], fixed(100 * k)});
  }
  return text;
}

std::string faces(const std::vector<std::vector<int>>& list, const std::string& style = "") {
  std::string text;
  for (const auto& corners : list) text += face(corners, style);
  return text;
}

TEST(MeshTo3dFaces, CellsThenClosingCells) {
  // Vertices are numbered row by row, so in the 3 by 4 mesh row i, column j is vertex 4i + j. The
  // cell at row 0, column 1 runs 1, 2, 6, 5: along its row, on to the next row, and back.
  const std::vector<std::vector<int>> grid = {{0, 1, 5, 4}, {1, 2, 6, 5},  {2, 3, 7, 6},
                                              {4, 5, 9, 8}, {5, 6, 10, 9}, {6, 7, 11, 10}};
  // Closing in M joins the last row (8 to 11) to the first (0 to 3), and closing in N joins column
  // 3 to column 0. With both, one more cell joins the four outer corners 0, 3, 11 and 8.
  const std::vector<std::vector<int>> closed_m = {{0, 1, 9, 8}, {1, 2, 10, 9}, {2, 3, 11, 10}};
  const std::vector<std::vector<int>> closed_n = {{0, 4, 7, 3}, {4, 8, 11, 7}};
  // Keeps the parts in the order given, which matters because the faces are compared as text:
  // cells first, then those closing M, those closing N, and the corner.
  auto join = [](std::vector<std::vector<std::vector<int>>> parts) {
    std::vector<std::vector<int>> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  // Flags add 1 (closed in M) and 32 (closed in N) to the mesh bit 16, so 49 is closed both ways.
  // In the 3 by 3 mesh with five vertices only the cell 0, 1, 4, 3 is complete; the next would
  // need vertex 5.
  const BodyCase cases[] = {
      {"3 x 4", mesh(16, 3, 4, 12), faces(grid), ""},
      {"closed in M", mesh(17, 3, 4, 12), faces(join({grid, closed_m})), ""},
      {"closed in N", mesh(48, 3, 4, 12), faces(join({grid, closed_n})), ""},
      {"closed in both", mesh(49, 3, 4, 12), faces(join({grid, closed_m, closed_n, {{0, 3, 11, 8}}})), ""},
      {"M = 1 closed in M joins row 0 to itself", mesh(17, 1, 3, 3), faces({{0, 1, 1, 0}, {1, 2, 2, 1}}), ""},
      {"linetype and colour after the layer", mesh(16, 2, 2, 4, {"6", "DASHED", "62", "1"}),
       faces({{0, 1, 3, 2}}, "  6\nDASHED\n  62\n1\n"), ""},
      {"faces naming missing vertices are left out", mesh(16, 3, 3, 5), faces({{0, 1, 4, 3}}), ""},
  };
  for (const BodyCase& c : cases) expect_body_translation("ENTITIES", c);
}

TEST(MeshTo3dFaces, SmoothedMeshUsesDensityGridAndSkipsControlPoints) {
  // Flags 20 are the mesh bit 16 plus the smoothing bit 4. Groups 73 and 74 then give the real
  // grid, 2 by 3, and the 9 by 9 of groups 71 and 72 must be ignored.
  std::string text = polyline(20, {"71", "9", "72", "9", "73", "2", "74", "3"});
  for (int k = 0; k < 6; ++k) {
    // Control points alternate with surface points, so counting even one of them would shift the
    // indices of the faces that follow.
    text += vertex(50, 50, 50, 16);  // frame control point
    text += vertex(k, 10 * k, 100 * k, 64);
  }
  expect_body_translation("ENTITIES", {"smoothed", text + kSeqend, faces({{0, 1, 4, 3}, {1, 2, 5, 4}}), ""});
}

TEST(MeshTo3dFaces, StoreLimit) {
  // 32 by 32 fills the store exactly with 1024 vertices and gives 31 by 31 = 961 faces. One vertex
  // more stops the run before any face is written.
  RunResult full = translate_text(drawing("ENTITIES", mesh(16, 32, 32, 1024)), {"/C"});
  EXPECT_EQ(0, full.status);
  std::size_t written = 0;
  for (std::size_t at = full.create.find("3DFACE"); at != std::string::npos;
       at = full.create.find("3DFACE", at + 1)) {
    ++written;
  }
  EXPECT_EQ(31u * 31u, written);
  RunResult over = translate_text(drawing("ENTITIES", mesh(16, 32, 33, 1025)), {"/C"});
  EXPECT_EQ(2, over.status);
  EXPECT_NE(std::string::npos,
            over.console.find("\nERROR - The total number of VERTICES within entity exceeds 1024.\n"
                              "WARNING: NEW DXF FILE INCOMPLETE!\n"));
  EXPECT_EQ(std::string::npos, over.create.find("3DFACE"));
}

TEST(MeshTo3dFaces, HugeCountsWithFewVerticesEndQuickly) {
  // The counts declare over a billion cells, yet with four vertices every cell names a missing
  // one: the first needs 0, 1, 32768 and 32767. Nothing here measures time, so a walk over all the
  // cells would show only as a very slow test.
  expect_body_translation("ENTITIES", {"huge counts", mesh(49, 32767, 32767, 4), "", ""});
}

// Flags 5 become 1: the polyline stays closed but loses its spline bit, along with its own point
// and handle. Of the twelve vertices only 0, 3, 6 and 9, flagged 16, are kept; they keep their
// handle, and their height moves from group 30 to group 38.
TEST(SplineReduction, Release26KeepsTheFrame) {
  std::string input = polyline(5, {"10", "0.0000", "20", "0.0000", "30", "0.0000"});
  std::string expected = groups({"0", "POLYLINE", "8", "SKIN", "66", "1", "70", "1"});
  for (int k = 0; k < 12; ++k) {
    bool control = k % 3 == 0;
    std::string v = vertex(k, k, 3.5, control ? 16 : 8);
    input += v;
    if (control) {
      expected += groups(
          {"0", "VERTEX", "5", "AA", "8", "0", "10", fixed(k), "20", fixed(k), "38", "3.5000", "70", "16"});
    }
  }
  input += groups({"0", "VERTEX", "10", "1.0000"});     // no flags: not written
  input += groups({"0", "TEXT", "5", "T1", "1", "X"});  // kept whole in the non-compatible file
  input += kSeqend;
  expected += groups({"0", "SEQEND", "8", "SKIN"});
  expect_body_translation(
      "ENTITIES",
      {"spline-fit to frame", input, expected, groups({"0", "TEXT", "5", "T1", "1", "X"}), {"/V26"}});

  // For Release 9 the same polyline passes with all its vertices.
  RunResult r9 = translate_text(drawing("ENTITIES", polyline(5) + vertex(1, 1, 1, 8) + kSeqend), {"/C"});
  EXPECT_EQ(drawing("ENTITIES", groups({"0", "POLYLINE", "8", "SKIN", "66", "1", "70", "5"}) +
                                    groups({"0", "VERTEX", "8", "0", "10", "1.0000", "20", "1.0000", "38",
                                            "1.0000", "70", "8"}) +
                                    groups({"0", "SEQEND", "8", "SKIN"})),
            r9.create);
}

// Group 210 comes after the flags, when the polyline has already been recognised as 3D. The whole
// sequence, SEQEND included, must still go to the non-compatible file, and the plain polyline
// after it must translate as usual, with nothing carried over.
TEST(PolylineTranslation, StrictUcsAfterFlagsKeepsPolylineWhole) {
  std::string tilted = polyline(8, {"210", "0.0000"});
  std::string body = tilted + vertex(0, 0, 0) + vertex(1, 1, 1) + kSeqend;
  std::string after = polyline(0) + vertex(2, 2, 2) + kSeqend;
  RunResult r = translate_text(drawing("ENTITIES", body + after), {"/C", "/UCS"});
  EXPECT_EQ(drawing("ENTITIES", body), r.noncompatible);
  EXPECT_EQ(drawing("ENTITIES",
                    groups({"0", "POLYLINE", "8", "SKIN", "66", "1", "70", "0"}) +
                        groups({"0", "VERTEX", "8", "0", "10", "2.0000", "20", "2.0000", "38", "2.0000"}) +
                        groups({"0", "SEQEND", "8", "SKIN"})),
            r.create);
}

// Binary reals are converted from their values as read where that gives
// the same text, and rounded to their decimals first where it would not:
// either way the CREATE file is what ASCII input holding each real's text
// with the run's decimals gives. The values lie around the largest that
// keep their text, at decimals from none to sixteen.
TEST(BinaryConversions, WriteWhatTheTextOfTheirRealsGives) {
  // Signed zero and tiny values test the sign of a number that rounds away: -4e-9 has no digits
  // left at 7 decimals but keeps them at 12.
  const double kEdgeValues[] = {0.0,
                                -0.0,
                                1e-9,
                                -4e-9,
                                2.5,
                                -1234.56789,
                                45035995.99999999,
                                45035996.00000001,
                                99999999.99999999,
                                1e8,
                                1.5e8,
                                1e12,
                                4503599627370495.5,
                                9.5e18,
                                1e300};
  for (int precision : {0, 4, 7, 8, 12, 16}) {
    const std::string decimals = "/F:" + std::to_string(precision);
    // And values whose digits lie from 2^52 to 2^56, where the text of a
    // value and that of its rounded number often differ.
    std::vector<double> values(std::begin(kEdgeValues), std::end(kEdgeValues));
    // A fixed seed for each precision makes a failing set of values come back on the next run.
    std::mt19937_64 random(20261222 + precision);
    std::uniform_real_distribution<double> share(1.0, 16.0);
    for (int i = 0; i < 40; ++i)
      values.push_back(share(random) * 4503599627370496.0 / std::pow(10.0, precision));
    // A 3D polyline, a 2 by 2 mesh and a LINE, each real in a group of its
    // own: `exact` as binary DXF stores it, `text` as the binary reader
    // writes it.
    auto body = [&](bool exact) {
      // Seventeen significant digits are enough to recover any double exactly, so the binary
      // drawing holds the very value. The other form leaves out the last character that `length`
      // counts, because `groups` takes values without line ends.
      auto real = [&](double v) {
        char text[400];
        if (exact) {
          std::snprintf(text, sizeof text, "%.17g", v);
          return std::string(text);
        }
        Line line;
        format_real_line(line, v, precision);
        return std::string(line.text, static_cast<std::size_t>(line.length - 1));
      };
      std::vector<std::string> g = {"0", "POLYLINE", "8", "P", "66", "1", "70", "8"};
      for (double v : values)
        g.insert(g.end(), {"0", "VERTEX", "8", "P", "10", real(v), "20", real(-v), "30", real(v / 3)});
      g.insert(g.end(),
               {"0", "SEQEND", "0", "POLYLINE", "8", "M", "66", "1", "70", "16", "71", "2", "72", "2"});
      for (int i = 0; i < 4; ++i) {
        // Takes the last four values, which come from the random part of the list, so the mesh's
        // one face is built from numbers where rounding matters most.
        double v = values[values.size() - 1 - static_cast<std::size_t>(i)];
        g.insert(g.end(), {"0", "VERTEX", "8", "M", "10", real(v), "20", real(2 * v), "30", real(-v)});
      }
      g.insert(g.end(), {"0", "SEQEND"});
      for (double v : values) {
        g.insert(g.end(), {"0", "LINE", "8", "L", "10", real(v), "20", real(-v), "30", real(v), "11",
                           real(v / 7), "21", real(v), "31", real(v)});
      }
      return groups(g);
    };
    RunResult ascii = translate_text(drawing("ENTITIES", body(false)), {decimals});
    RunResult binary = translate_text(to_binary(drawing("ENTITIES", body(true))), {decimals});
    EXPECT_EQ(0, binary.status) << decimals << binary.console;
    // Guards against a hollow match: two CREATE files that both lacked the mesh would compare
    // equal.
    EXPECT_NE(std::string::npos, binary.create.find("3DFACE")) << decimals;
    EXPECT_EQ(ascii.create, binary.create) << decimals;
  }
}

}  // namespace
}  // namespace travo::test
