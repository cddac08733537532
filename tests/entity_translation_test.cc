// Whole translations of ENTITIES sections: the rule of every entity type,
// the LINE conversion and the 2D polyline, in ASCII and binary input.
#include <gtest/gtest.h>

#include "tests/translation_fixture.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Runs the body of an ENTITIES section through the translator and compares what it writes with two
// expected texts: what stays in the drawing for the older release, and what moves to the
// non-compatible file. A row of the tables below gives a name, the input, these two texts in that
// order and, where needed, the switches of the run. Rows that need another check, such as a
// failing run or a file that must be absent, call translate_text() themselves. The polyline tests
// put several entities in one body, because there the fate of one entity depends on those before
// it.
void expect_entities(const BodyCase& c) { expect_body_translation("ENTITIES", c); }

TEST(EntityRules, FilterDropsRenumbersAndMoves) {
  // An entity that stays loses its handle, group 5, while one that moves keeps it, because it is
  // moved whole. What happens to a Z depends on the type: CIRCLE and POINT turn group 30 into the
  // elevation 38, DIMENSION drops it, and 3DFACE and 3DLINE keep it. Group 31 stays in a POINT but
  // not in a CIRCLE. A 210 or 230 group is dropped by default, whereas under /UCS it sends the
  // entire entity to the other file. /G:62 is the one row that moves a single group and leaves its
  // entity behind.
  const BodyCase cases[] = {
      {"circle: handle and extra Z dropped, Z as elevation",
       groups({"0", "CIRCLE", "5", "2A", "8", "WALLS", "10", "1.0000", "20", "2.0000", "30", "3.0000", "40",
               "0.5000", "31", "9.0000"}),
       groups({"0", "CIRCLE", "8", "WALLS", "10", "1.0000", "20", "2.0000", "38", "3.0000", "40", "0.5000"}),
       ""},
      {"point keeps 31",
       groups({"0", "POINT", "5", "1", "10", "1.0000", "20", "2.0000", "30", "3.0000", "31", "4.0000"}),
       groups({"0", "POINT", "10", "1.0000", "20", "2.0000", "38", "3.0000", "31", "4.0000"}), ""},
      {"dimension loses every Z",
       groups({"0", "DIMENSION", "5", "7", "2", "*D1", "10", "1.0000", "30", "1.0000", "13", "2.0000", "33",
               "2.0000", "36", "5.0000", "70", "0"}),
       groups({"0", "DIMENSION", "2", "*D1", "10", "1.0000", "13", "2.0000", "70", "0"}), ""},
      {"3dface loses its edge flags",
       groups({"0", "3DFACE", "5", "9", "10", "0.0000", "30", "1.0000", "70", "3"}),
       groups({"0", "3DFACE", "10", "0.0000", "30", "1.0000"}), ""},
      {"3dline keeps its Z", groups({"0", "3DLINE", "5", "9", "30", "1.0000", "31", "2.0000"}),
       groups({"0", "3DLINE", "30", "1.0000", "31", "2.0000"}), ""},
      {"unknown type moves whole", groups({"0", "ELLIPSE", "5", "3", "8", "0", "10", "1.0000"}), "",
       groups({"0", "ELLIPSE", "5", "3", "8", "0", "10", "1.0000"})},
      {"extrusion dropped",
       groups({"0", "ARC", "10", "1.0000", "210", "0.0000", "230", "1.0000", "40", "2.0000"}),
       groups({"0", "ARC", "10", "1.0000", "40", "2.0000"}), ""},
      {"extrusion under /UCS moves whole",
       groups({"0", "ARC", "10", "1.0000", "210", "0.0000", "40", "2.0000"}),
       "",
       groups({"0", "ARC", "10", "1.0000", "210", "0.0000", "40", "2.0000"}),
       {"/UCS"}},
      {"/E:POINT moves points",
       groups({"0", "POINT", "10", "1.0000", "0", "TEXT", "1", "A"}),
       groups({"0", "TEXT", "1", "A"}),
       groups({"0", "POINT", "10", "1.0000"}),
       {"/E:POINT"}},
      {"/G:62 diverts colours first",
       groups({"0", "TEXT", "8", "0", "62", "1", "1", "A"}),
       groups({"0", "TEXT", "8", "0", "1", "A"}),
       groups({"62", "1"}),
       {"/G:62"}},
      {"ENDBLK outside a block moves whole",
       groups({"0", "ENDBLK", "5", "E1", "8", "0", "0", "TEXT", "1", "A"}), groups({"0", "TEXT", "1", "A"}),
       groups({"0", "ENDBLK", "5", "E1", "8", "0"})},
      {"/D drops the moved entity", groups({"0", "ELLIPSE", "8", "0"}), "", "", {"/D"}},
      {"empty section", "", "", ""},
  };
  for (const BodyCase& c : cases) {
    // The /D row must find no non-compatible file at all, which is more than an empty expected
    // text says, so it is run and checked here.
    if (c.switches.size() == 1 && c.switches[0] == "/D") {
      RunResult r = translate_text(drawing("ENTITIES", c.input), {"/D", "/C"});
      // The ELLIPSE must be gone from the drawing as well, leaving a section with nothing in it.
      EXPECT_EQ(drawing("ENTITIES", ""), r.create) << c.name;
      EXPECT_FALSE(r.noncompatible_exists) << c.name;
      continue;
    }
    expect_entities(c);
  }
}

TEST(EntityRules, StrayAsciiLinesGoToNoncompatibleFile) {
  BodyCase c = {"stray lines between entities",
                groups({"0", "POINT", "10", "1.0000"}) + "stray\n" + groups({"0", "TEXT", "1", "A"}),
                "",
                "",
                {},
                true};
  // This run is meant to fail, so its status and its message are checked and no output is
  // compared.
  RunResult r = translate_text(drawing("ENTITIES", c.input), {"/C"});
  EXPECT_EQ(2, r.status);  // "stray" stands where a group code must stand
  EXPECT_NE(std::string::npos, r.console.find("ERROR - INVALID GROUP CODE"));
}

TEST(LineConversion, PlaneLineOr3dLine) {
  // The two Z values decide. If 30 and 31 are equal, the result is a LINE whose common Z becomes
  // 38, left out when it is 0; if they differ, it is a 3DLINE with both Z values and no thickness.
  // Absent coordinates count as 2.0, so a LINE with neither Z is flat at 2. The values are
  // compared before rounding: 1.00001 and 1.00002 both print as 1.0000 and still give a 3DLINE.
  // Layer, thickness, elevation and ends come first in a fixed order, other groups such as 62
  // after them. With /F:1 the tie 1.25 prints as 1.2.
  const BodyCase cases[] = {
      {"flat at zero",
       groups({"0", "LINE", "5", "1", "8", "A", "10", "1.0000", "20", "2.0000", "30", "0.0000", "11",
               "3.0000", "21", "4.0000", "31", "0.0000"}),
       groups({"0", "LINE", "8", "A", "10", "1.0000", "20", "2.0000", "11", "3.0000", "21", "4.0000"}), ""},
      {"flat at 5 with thickness and colour after the head",
       groups({"0",  "LINE",   "62", "1",      "8",  "A",      "39", "2.0000", "10", "1.0000",
               "20", "2.0000", "30", "5.0000", "11", "3.0000", "21", "4.0000", "31", "5.0000"}),
       groups({"0", "LINE", "8", "A", "  39", "2.0000", "  38", "5.0000", "10", "1.0000", "20", "2.0000",
               "11", "3.0000", "21", "4.0000", "62", "1"}),
       ""},
      {"ends differ: 3DLINE, thickness lost",
       groups({"0", "LINE", "8", "A", "39", "2.0000", "10", "1.0000", "20", "2.0000", "30", "0.0000", "11",
               "3.0000", "21", "4.0000", "31", "5.0000"}),
       groups({"0", "3DLINE", "8", "A", "10", "1.0000", "20", "2.0000", "30", "0.0000", "11", "3.0000", "21",
               "4.0000", "31", "5.0000"}),
       ""},
      {"absent groups are 2.0 and layer 0", groups({"0", "LINE", "10", "1.0000"}),
       groups({"0", "LINE", "8", "0", "  38", "2.0000", "10", "1.0000", "20", "2.0000", "11", "2.0000", "21",
               "2.0000"}),
       ""},
      {"extrusion dropped", groups({"0", "LINE", "8", "A", "210", "0.0000", "30", "0.0000", "31", "0.0000"}),
       groups({"0", "LINE", "8", "A", "10", "2.0000", "20", "2.0000", "11", "2.0000", "21", "2.0000"}), ""},
      {"extrusion under /UCS moves whole",
       groups({"0", "LINE", "5", "F", "210", "0.0000", "10", "1.0000"}),
       "",
       groups({"0", "LINE", "5", "F", "210", "0.0000", "10", "1.0000"}),
       {"/UCS"}},
      {"reals past the quick formatter: all digits, or exponent form past a line",
       groups({"0", "LINE", "8", "A", "10", "1e20", "20", "-1e300", "30", "0.0", "11", "3.0", "21", "4.0",
               "31", "0.0"}),
       groups({"0", "LINE", "8", "A", "10", "100000000000000000000.0000", "20", "-1.0000000000000001e+300",
               "11", "3.0000", "21", "4.0000"}),
       ""},
      {"ASCII decimals rounded as the formatter rounds their numbers; ends that round alike still differ",
       groups({"0", "LINE", "8", "A", "10", "8000.897885", "20", "1.00005", "30", "1.00001", "11", "-2.99995",
               "21", "7", "31", "1.00002"}),
       groups({"0", "3DLINE", "8", "A", "10", "8000.8979", "20", "1.0001", "30", "1.0000", "11", "-3.0000",
               "21", "7.0000", "31", "1.0000"}),
       "",
       {},
       true},
      {"a repeated group whose line holds no number leaves the number before",
       groups({"0", "LINE", "10", "1.25", "10", "-not a number, but long", "20", "-3.5", "20", "x", "30", "0",
               "31", "0"}),
       groups({"0", "LINE", "8", "0", "10", "1.2500", "20", "-3.5000", "11", "2.0000", "21", "2.0000"}),
       "",
       {},
       true},
      {"/F:1 formats computed reals",
       groups({"0", "LINE", "10", "1.2500", "30", "0.0000", "31", "0.0000"}),
       groups({"0", "LINE", "8", "0", "10", "1.2", "20", "2.0", "11", "2.0", "21", "2.0"}),
       "",
       {"/F:1"},
       true},
  };
  for (const BodyCase& c : cases) expect_entities(c);
}

TEST(PolylineTranslation, TwoDimensionalPolylinePassesFiltered) {
  // The header loses its handle, its point and group 75. Its Z of 4 is dropped too and does not
  // become a 38, since the elevation is written with each vertex.
  const std::string header_in = groups({"0", "POLYLINE", "5", "10", "8", "P", "66", "1", "10", "0.0000", "20",
                                        "0.0000", "30", "4.0000", "70", "1", "75", "0"});
  // The same vertex text serves for both outcomes: filtered, its 30 becomes 38 and its handle
  // goes; moved along with a rejected header, it must come out unchanged.
  const std::string vertex_in =
      groups({"0", "VERTEX", "5", "11", "8", "P", "10", "1.0000", "20", "1.0000", "30", "4.0000"});
  const std::string seqend_in = groups({"0", "SEQEND", "5", "12", "8", "P"});
  const std::string header_out = groups({"0", "POLYLINE", "8", "P", "66", "1", "70", "1"});
  const std::string vertex_out =
      groups({"0", "VERTEX", "8", "P", "10", "1.0000", "20", "1.0000", "38", "4.0000"});
  const std::string seqend_out = groups({"0", "SEQEND", "8", "P"});
  // Two equal vertices show that the filter still holds after the first one and that the SEQEND is
  // filtered as well.
  expect_entities({"closed 2D polyline", header_in + vertex_in + vertex_in + seqend_in,
                   header_out + vertex_out + vertex_out + seqend_out, ""});

  // Under /UCS a header with an extrusion takes its vertices and SEQEND
  // along to the non-compatible file; the next polyline is judged afresh.
  const std::string tilted = groups({"0", "POLYLINE", "70", "0", "210", "0.0000"});
  // Neither the vertex nor the SEQEND has an extrusion of its own, so they can move only because
  // the header's rejection is remembered. The SEQEND ends it: the second polyline, made of the
  // same vertex and SEQEND texts, is filtered into the drawing.
  expect_entities({"rejected polyline",
                   tilted + vertex_in + seqend_in + header_in + vertex_in + seqend_in,
                   header_out + vertex_out + seqend_out,
                   tilted + vertex_in + seqend_in,
                   {"/UCS"}});
}

TEST(PolylineTranslation, SeqendRemovedKeepsRejectionSet) {
  // The texts here have no handle and no Z, so an entity reads the same in either output and only
  // its destination is tested.
  const std::string vertex = groups({"0", "VERTEX", "10", "1.0000"});
  const std::string seqend = groups({"0", "SEQEND"});
  const std::string tilted = groups({"0", "POLYLINE", "70", "0", "210", "0.0000"});
  const std::string plain = groups({"0", "POLYLINE", "70", "0"});
  // /E:SEQEND moves each SEQEND by its type, and the rejection then does not end with it. The
  // plain header has no extrusion and stays in the drawing, but the vertex after it still goes to
  // the non-compatible file. A new header therefore does not clear the state; compare the test
  // above, where a SEQEND without this switch does.
  expect_entities({"rejection outlasts its polyline",
                   tilted + vertex + seqend + plain + vertex + seqend,
                   plain,
                   tilted + vertex + seqend + vertex + seqend,
                   {"/UCS", "/E:SEQEND"}});
}

TEST(EntityBuffers, EntitiesOfAnyLengthStayWhole) {
  // With its 400 points this entity has 3 + 800 = 803 groups, which must arrive complete and in
  // order.
  std::vector<std::string> points = {"0", "LWPOLYLINE", "8", "0", "90", "400"};
  for (int i = 0; i < 400; ++i) {
    points.insert(points.end(), {"10", std::to_string(i) + ".5000", "20", "1.0000"});
  }
  // Here the length lies in the values: 250 characters and 20 further strings of 200 make 4250 in
  // 22 groups.
  std::vector<std::string> text = {"0", "TEXT", "1", std::string(250, 'x')};
  for (int i = 0; i < 20; ++i) text.insert(text.end(), {"3", std::string(200, 'c')});
  // The unknown entity comes first and moves whole, the known one passes through. Neither may be
  // cut, and no group of the long first entity may turn up in the second.
  expect_entities(
      {"long unknown and long known entity", groups(points) + groups(text), groups(text), groups(points)});
}

}  // namespace
}  // namespace travo::test
