// Whole translations of the HEADER, TABLES and BLOCKS sections and of the
// section frames themselves.
#include <gtest/gtest.h>

#include <string>

#include "tests/translation_fixture.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Translates small drawings written out as text and compares both output files with the exact text
// expected. For the HEADER, TABLES and BLOCKS filters, a case gives a section body, the body
// expected in the CREATE file, the body expected in the non-compatible file and, if needed,
// switches; expect_body_translation runs it inside the named section. Tests of the frames
// themselves pass whole files to translate_text, because there the lines around the bodies are
// what matters. Together the two expected texts show whether a group was kept, moved or dropped
// from both files.
TEST(HeaderFilter, StripsVariablesAndPointZ) {
  const std::string ucsorg = groups({"9", "$UCSORG", "10", "1.0000", "20", "2.0000", "30", "3.0000"});
  const std::string handling = groups({"9", "$HANDLING", "70", "1"});
  const std::string extmin = groups({"9", "$EXTMIN", "10", "1.0000", "20", "2.0000", "30", "3.0000"});
  const std::string extmin_out = groups({"9", "$EXTMIN", "10", "1.0000", "20", "2.0000"});
  const std::string viewdir = groups({"9", "$VIEWDIR", "10", "0.0000", "20", "0.0000", "30", "1.0000"});
  const std::string r26_only = groups({"9", "$SPLFRAME", "70", "0", "9", "$SPLINESEGS", "70", "8", "9",
                                       "$ATTDIA", "70", "0", "9", "$ATTREQ", "70", "1"});
  const BodyCase cases[] = {
      {"kept variable loses its Z", extmin, extmin_out, ""},
      {"viewdir keeps its Z, the next variable does not", viewdir + extmin, viewdir + extmin_out, ""},
      {"stripped variable whole, Z included", ucsorg + extmin, extmin_out, ucsorg},
      {"two stripped in a row", ucsorg + handling + extmin, extmin_out, ucsorg + handling},
      {"stripped variable last", extmin + ucsorg, extmin_out, ucsorg},
      {"Release 2.6 variables stay for Release 9", r26_only, r26_only, ""},
      {"and leave for Release 2.6", r26_only, "", r26_only, {"/V26"}},
      {"no variables", "", "", ""},
  };
  for (const BodyCase& c : cases) expect_body_translation("HEADER", c);
}

TEST(HeaderFilter, EndsecAsOtherValueClosesSectionOnce) {
  // A value "ENDSEC" of a group other than 0 ends the section; the filter
  // closes the CREATE file's section with one "  0" and "ENDSEC" pair.
  std::string input = "  0\nSECTION\n  2\nHEADER\n" + groups({"9", "$MENU"}) + "  1\nENDSEC\n  0\nEOF\n";
  RunResult r = translate_text(input, {"/C"});
  EXPECT_EQ(0, r.status);
  // The input has no closing pair of its own. The CREATE file keeps the value under its code 1 and
  // then gets a real "  0" and "ENDSEC" pair; without it the section would stay open.
  EXPECT_EQ("  0\nSECTION\n  2\nHEADER\n  9\n$MENU\n  1\nENDSEC\n  0\nENDSEC\n  0\nEOF\n", r.create);
  // Nothing was stripped, so this file holds the bare frame.
  EXPECT_EQ("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", r.noncompatible);
}

// Builds one table from its TABLE group to its ENDTAB. The 70 value stays 1 however many entries
// are passed.
std::string table(const std::string& name, const std::string& entries = "") {
  return groups({"0", "TABLE", "2", name, "70", "1"}) + entries + groups({"0", "ENDTAB"});
}

TEST(TablesFilter, RemovedTablesMoveWithTheirGroupZeroLines) {
  // VPORT, VIEW and UCS tables are the ones expected to move; LTYPE and LAYER stay.
  const std::string vport = table("VPORT", groups({"0", "VPORT", "2", "*ACTIVE", "70", "0", "40", "9.0000"}));
  const std::string ltype = table("LTYPE", groups({"0", "LTYPE", "2", "CONTINUOUS", "70", "0"}));
  // A layer whose name begins like a table marker is only a name.
  const std::string layer =
      table("LAYER", groups({"0", "LAYER", "2", "TABLEWARE", "70", "0", "2", "ENDSEC"}));
  const std::string view = table("VIEW");
  // The entry is named "ENDTAB" under code 2. Taking that for the table's end would stop the move
  // too early and leave the remaining lines in the CREATE file.
  const std::string ucs = table("UCS", groups({"0", "UCS", "2", "ENDTAB", "70", "0"}));
  // The filter moves everything after a table's "  0" line; its own "  0"
  // lines reach each file one group early.
  auto body = [](const std::string& t) { return t.substr(4); };  // without the leading "  0\n"
  // The non-compatible body has one more of these separate "  0" lines than there are removed
  // tables: one when nothing is removed, two for VPORT alone, three for VIEW and UCS.
  const BodyCase cases[] = {
      {"nothing removed", ltype + layer, ltype + layer, "  0\n"},
      {"removed first", vport + ltype, "  0\n" + body(ltype), "  0\n" + body(vport) + "  0\n"},
      {"two removed in a row", ltype + view + ucs + layer, ltype + "  0\n" + body(layer),
       "  0\n" + body(view) + "  0\n" + body(ucs) + "  0\n"},
      {"removed last", ltype + view, ltype, "  0\n" + body(view) + "  0\n"},
      {"no tables", "", "", "  0\n"},
  };
  for (const BodyCase& c : cases) expect_body_translation("TABLES", c);
}

TEST(TablesFilter, SectionEndingInsideRemovedTable) {
  // The table has no ENDTAB, so the section's ENDSEC must end both the table and the section.
  std::string open_view = groups({"0", "TABLE", "2", "VIEW", "70", "1", "0", "VIEW", "2", "V1"});
  std::string input = "  0\nSECTION\n  2\nTABLES\n" + open_view + "  0\nENDSEC\n  0\nEOF\n";
  // The binary form of the same drawing must give the same two texts.
  for (bool binary : {false, true}) {
    RunResult r = translate_text(binary ? to_binary(input) : input, {"/C"});
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("  0\nSECTION\n  2\nTABLES\n  0\nENDSEC\n  0\nEOF\n", r.create);
    // The unfinished table moves as far as it goes. Just one "  0" line stands before it and none
    // is added after it, as ENDSEC brings its own.
    EXPECT_EQ("  0\nSECTION\n  2\nTABLES\n  0\n" + open_view.substr(4) + "  0\nENDSEC\n  0\nEOF\n",
              r.noncompatible);
  }
}

TEST(BlocksSection, BlocksKeepTheirFrameAndTranslateTheirBodies) {
  // The block loses its handle, group 5, and its Z coordinate comes out under code 38 instead of
  // 30. The handle goes to neither file.
  const std::string block = groups({"0", "BLOCK", "5", "B1", "8", "0", "2", "DOOR", "70", "0", "10", "1.0000",
                                    "20", "2.0000", "30", "3.0000"});
  const std::string block_out = groups(
      {"0", "BLOCK", "8", "0", "2", "DOOR", "70", "0", "10", "1.0000", "20", "2.0000", "38", "3.0000"});
  const std::string endblk = groups({"0", "ENDBLK", "5", "B2", "8", "0"});
  const std::string endblk_out = groups({"0", "ENDBLK", "8", "0"});
  const std::string circle =
      groups({"0", "CIRCLE", "5", "C", "10", "0.0000", "30", "1.0000", "40", "1.0000"});
  const std::string circle_out = groups({"0", "CIRCLE", "10", "0.0000", "38", "1.0000", "40", "1.0000"});
  // An entity the translator does not know moves whole, so unlike the block it keeps its group 5.
  const std::string unknown = groups({"0", "SPLINE", "5", "S", "70", "8"});
  // A polyline with flag 70 set to 8 and two vertices becomes a single 3DLINE: the first vertex
  // gives groups 10 to 30, the second groups 11 to 31, and the layer comes from the polyline's
  // header.
  const std::string poly3d = groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "8"}) +
                             groups({"0", "VERTEX", "10", "0.0000", "20", "0.0000", "30", "0.0000"}) +
                             groups({"0", "VERTEX", "10", "1.0000", "20", "1.0000", "30", "1.0000"}) +
                             groups({"0", "SEQEND"});
  const std::string line3d = groups({"0", "3DLINE", "8", "0", "10", "0.0000", "20", "0.0000", "30", "0.0000",
                                     "11", "1.0000", "21", "1.0000", "31", "1.0000"});
  // In the /UCS case the marker is cut at group 210, and the group 10 after it goes too, into
  // neither file. With /E:ENDBLK the ENDBLK group moves out, so the block has no end in the CREATE
  // file and the section's end closes it.
  const BodyCase cases[] = {
      {"no blocks", "", "", ""},
      {"empty block", block + endblk, block_out + endblk_out, ""},
      {"body through the dispatcher", block + circle + unknown + poly3d + endblk,
       block_out + circle_out + line3d + endblk_out, unknown},
      {"group 0 between blocks moves whole", unknown + block + endblk, block_out + endblk_out, unknown},
      {"extrusion under /UCS leaves the rest of the marker out",
       groups({"0", "BLOCK", "2", "B", "210", "0.0000", "10", "1.0000"}) + endblk,
       groups({"0", "BLOCK", "2", "B"}) + endblk_out,
       "",
       {"/UCS"}},
      {"/E:ENDBLK: the block ends at the section's end",
       block + circle + endblk,
       block_out + circle_out,
       endblk,
       {"/E:ENDBLK"}},
  };
  for (const BodyCase& c : cases) expect_body_translation("BLOCKS", c);
}

TEST(SectionDriver, FramesCommentsAndUnknownSections) {
  const std::string point = groups({"0", "POINT", "10", "1.0000"});
  // CLASSES is not a section the translator handles, so it moves with its own SECTION and ENDSEC
  // lines, whereas ENTITIES leaves its frame in both files.
  const std::string classes =
      "  0\nSECTION\n  2\nCLASSES\n" + groups({"0", "CLASS", "1", "X"}) + "  0\nENDSEC\n";
  struct Case {
    const char* name;
    std::string input;
    std::string create;
    std::string noncompatible;
  };
  // These are whole files, down to the last line end. In the case with trailing blanks the input
  // stops right after EOF: the CREATE file repeats that, while the non-compatible file still ends
  // its last line.
  const Case cases[] = {
      {"only EOF", "  0\nEOF\n", "  0\nEOF\n", "  0\nEOF\n"},
      {"comments before the first section", "999\nmade by hand\n" + section("ENTITIES", point) + "  0\nEOF\n",
       section("ENTITIES", point) + "  0\nEOF\n",
       "999\nmade by hand\n" + section("ENTITIES", "") + "  0\nEOF\n"},
      {"name with trailing blanks", "  0\nSECTION\n  2\nHEADER  \n  0\nENDSEC\n  0\nEOF",
       "  0\nSECTION\n  2\nHEADER  \n  0\nENDSEC\n  0\nEOF",
       "  0\nSECTION\n  2\nHEADER  \n  0\nENDSEC\n  0\nEOF\n"},
      {"unknown section moves whole", classes + section("ENTITIES", point) + "  0\nEOF\n",
       section("ENTITIES", point) + "  0\nEOF\n", classes + section("ENTITIES", "") + "  0\nEOF\n"},
  };
  for (const Case& c : cases) {
    RunResult r = translate_text(c.input, {"/C"});
    EXPECT_EQ(0, r.status) << c.name;
    EXPECT_EQ(c.create, r.create) << c.name;
    EXPECT_EQ(c.noncompatible, r.noncompatible) << c.name;
  }
}

// /E:ENDSEC takes out the very marker that closes the section, so reading goes on past it until
// the file runs out.
TEST(SectionDriver, EndsecRemovedReadsToTheEnd) {
  RunResult r =
      translate_text(drawing("ENTITIES", groups({"0", "POINT", "10", "1.0000"})), {"/C", "/E:ENDSEC"});
  // Status 2, as the end of the file is met after translating has begun.
  EXPECT_EQ(2, r.status);
  EXPECT_NE(std::string::npos, r.console.find("ERROR - UNEXPECTED END OF FILE"));
}

}  // namespace
}  // namespace travo::test
