// Tests of the walk over later-release drawings: what each unit becomes in
// the produced text, kept or taken out.
#include "later/later_walk.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "stream/format.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

using test::groups;

// The produced text of `drawing` split into the groups kept and the groups
// taken out (their mark removed).
struct Walked {
  // The groups kept, in the order produced, each as a code line and a value line. How they
  // interleaved with the groups taken out is lost in the split.
  std::string kept;
  // Holds the walk's own 999 remarks on renamed names too, since those come out marked like the
  // units taken out.
  std::string taken_out;
};

// Runs the whole drawing through a LaterWalk on this thread, without read-ahead or entity threads,
// then sorts the produced groups by their mark. kUnknown makes the walk read the text as ASCII.
Walked walk(const std::string& drawing) {
  InputSource file;
  file.open_memory(drawing);
  IgnoredCounts ignored;
  LaterWalk later(file, BinaryLayout::kUnknown, ignored);
  std::string text;
  char piece[7];  // small pieces, as the reader's buffer may ask for any
  // A return of 0 ends the text. Only the n bytes just produced are appended, because a piece
  // carries no terminator and may stop in the middle of a line.
  for (std::size_t n; (n = later.produce(piece, sizeof piece)) > 0;) text.append(piece, n);
  Walked walked;
  std::istringstream lines(text);
  std::string code, value;
  // A group is two lines, so both must be read before either is judged. An empty value still
  // counts as a line, which keeps groups such as an empty $DIMBLK paired correctly.
  while (std::getline(lines, code) && std::getline(lines, value)) {
    // Only the first character of the code line is tested. A value that happens to start with the
    // same character stays in its group unchanged.
    bool marked = !code.empty() && code[0] == kDivertedGroupMark;
    std::string& out = marked ? walked.taken_out : walked.kept;
    out += (marked ? code.substr(1) : code) + "\n" + value + "\n";
  }
  return walked;
}

// `body` must consist of whole groups; only the opening pair and the ENDSEC are added around it.
// Inputs and expected texts are both built with it, so they differ only in their bodies.
std::string section(const std::string& name, const std::string& body) {
  return groups({"0", "SECTION", "2", name}) + body + groups({"0", "ENDSEC"});
}

// Gives just the $ACADVER variable, so that a test can append further variables before section()
// closes the HEADER.
std::string header(const std::string& version) { return groups({"9", "$ACADVER", "1", version}); }

// A drawing of `version` with the given sections after its HEADER.
std::string drawing(const std::string& version, const std::string& sections) {
  // The HEADER comes first because the walk reads in file order and needs the release before it
  // meets the sections that depend on it, as with the encoding of texts.
  return section("HEADER", header(version)) + sections + groups({"0", "EOF"});
}

// One drawing and both halves of its expected result. In `taken_out` the 999 remarks must stand at
// the place where the walk first met each name, between the units taken out around them.
struct WalkCase {
  const char* name;
  std::string input;
  std::string kept;
  std::string taken_out;
};

// Both halves are compared with EXPECT, so one failing half does not hide the other. The name is
// printed because every case fails at the same two lines.
void expect_walks(const WalkCase& c) {
  Walked walked = walk(c.input);
  EXPECT_EQ(c.kept, walked.kept) << c.name;
  EXPECT_EQ(c.taken_out, walked.taken_out) << c.name;
}

// What a HEADER holding only $ACADVER becomes for any release used here: the value turns into
// AC1006. The replaced value shows up in neither half, so no test lists it as taken out.
const std::string kHeaderKept = section("HEADER", header("AC1006"));

// In the HEADER a unit runs from one group 9 to the next group 9 or 0, so $EXTMIN keeps its three
// coordinates together or loses them together.
TEST(LaterWalkTest, HeaderVariables) {
  // Numbers keep their spelling ("1.50", "-2"). The 1001 group after $TEXTSIZE vanishes without
  // trace because the variable still has its value, while $MENU has nothing but a 1001 group and
  // so goes out whole, that group included. An empty value, as in $DIMBLK, is still a value.
  const WalkCase cases[] = {
      {"version, code page and later variables",
       section("HEADER",
               header("AC1015") +
                   groups({"9", "$ACADMAINTVER", "70",  "6",    "9",  "$DWGCODEPAGE", "3",  "ANSI_1252",
                           "9", "$EXTMIN",       "10",  "1.50", "20", "-2",           "30", "0.0",
                           "9", "$DIMASSOC",     "280", "2",    "9",  "$HANDSEED",    "5",  "2F"})) +
           groups({"0", "EOF"}),
       section("HEADER", header("AC1006") + groups({"9", "$EXTMIN", "10", "1.50", "20", "-2", "30", "0.0",
                                                    "9", "$HANDSEED", "5", "2F"})) +
           groups({"0", "EOF"}),
       groups({"9", "$ACADMAINTVER", "70", "6", "9", "$DWGCODEPAGE", "3", "ANSI_1252", "9", "$DIMASSOC",
               "280", "2"})},
      {"names in variables mapped, later groups removed",
       section("HEADER", header("AC1015") +
                             groups({"9", "$CLAYER", "8", "Walls 1", "9", "$CELTYPE", "6", "ByLayer", "9",
                                     "$DIMBLK", "1", "", "9", "$TEXTSIZE", "40", "2.5", "1001", "ACAD"})) +
           groups({"0", "EOF"}),
       section("HEADER",
               header("AC1006") + groups({"9", "$CLAYER", "8", "WALLS_1", "9", "$CELTYPE", "6", "BYLAYER",
                                          "9", "$DIMBLK", "1", "", "9", "$TEXTSIZE", "40", "2.5"})) +
           groups({"0", "EOF"}),
       groups({"999", "renamed layer 'Walls 1' to 'WALLS_1'", "999",
               "renamed linetype 'ByLayer' to 'BYLAYER'"})},
      {"a variable left without a value is taken out whole",
       section("HEADER", header("AC1018") + groups({"9", "$MENU", "1001", "X"})) + groups({"0", "EOF"}),
       kHeaderKept + groups({"0", "EOF"}), groups({"9", "$MENU", "1001", "X"})},
  };
  for (const WalkCase& c : cases) expect_walks(c);
}

// Groups 5, 100 and 330 are dropped from some units in tables and entities, but here they must
// survive: the walk copies these sections group by group without cleaning or renaming.
TEST(LaterWalkTest, SectionsOfLaterReleasesPassUnchanged) {
  const std::string classes =
      section("CLASSES", groups({"0", "CLASS", "1", "ACDBDICTIONARYWDFLT", "90", "0", "280", "0"}));
  const std::string objects = section("OBJECTS", groups({"0", "DICTIONARY", "5", "C", "330", "0", "100",
                                                         "AcDbDictionary", "3", "ACAD_GROUP", "350", "D"}));
  // Has no group 0 between its name and its ENDSEC, so passing such a section cannot depend on
  // finding units that start with one.
  const std::string thumbnail = section("THUMBNAILIMAGE", groups({"90", "3", "310", "0A0B0C"}));
  expect_walks({"CLASSES, OBJECTS and THUMBNAILIMAGE", drawing("AC1018", classes + objects + thumbnail),
                kHeaderKept + classes + objects + thumbnail + groups({"0", "EOF"}), ""});
}

TEST(LaterWalkTest, Tables) {
  // The table goes out from its TABLE group up to and including its ENDTAB, with its handle and
  // 100 group still in place.
  const std::string appid = groups({"0", "TABLE", "2", "APPID", "5", "9", "100", "AcDbSymbolTable", "70", "1",
                                    "0", "APPID", "2", "ACAD", "70", "0", "0", "ENDTAB"});
  // Only the opening of the table; the entries and ENDTAB are added in the case below. The 3 in
  // group 70 is passed on as it is, although a single entry is left in the result.
  const std::string ltype_table =
      groups({"0", "TABLE", "2", "LTYPE", "5", "5", "330", "0", "100", "AcDbSymbolTable", "70", "3"});
  // Taken out exactly as read: the name stays "ByBlock" and no remark on renaming is made for it.
  const std::string by_block = groups({"0", "LTYPE", "5", "14", "100", "AcDbSymbolTableRecord", "2",
                                       "ByBlock", "70", "0", "3", "", "72", "65", "73", "0", "40", "0.0"});
  // The 102 groups bracket a 360 that must go with them. The 74 groups go as well, yet the dash
  // lengths stay in order: two 49 groups for the 2 in group 73, and 0.5 + 0.25 gives the 0.75 in
  // group 40.
  const std::string dashed = groups({"0",   "LTYPE",
                                     "5",   "16",
                                     "102", "{ACAD_XDICTIONARY",
                                     "360", "1F",
                                     "102", "}",
                                     "330", "5",
                                     "100", "AcDbSymbolTableRecord",
                                     "100", "AcDbLinetypeTableRecord",
                                     "2",   "Dashed",
                                     "70",  "0",
                                     "3",   "__ __",
                                     "72",  "65",
                                     "73",  "2",
                                     "40",  "0.75",
                                     "49",  "0.5",
                                     "74",  "0",
                                     "49",  "-0.25",
                                     "74",  "0"});
  // Its group 6 refers to the linetype above and must get the same DASHED. That name was already
  // remarked on in the LTYPE table, so only the layer's own name adds a remark.
  const std::string layer = groups(
      {"0",   "TABLE", "2",  "LAYER", "70", "1", "0", "LAYER",  "5",   "10", "100", "AcDbLayerTableRecord",
       "2",   "Walls", "70", "0",     "62", "7", "6", "Dashed", "290", "1",  "370", "-3",
       "390", "F",     "0",  "ENDTAB"});
  expect_walks(
      {"tables of later releases out whole, entries cleaned and renamed",
       drawing("AC1015",
               section("TABLES", ltype_table + by_block + dashed + groups({"0", "ENDTAB"}) + appid + layer)),
       kHeaderKept + section("TABLES", groups({"0",  "TABLE",  "2",  "LTYPE", "70", "3",     "0",  "LTYPE",
                                               "2",  "DASHED", "70", "0",     "3",  "__ __", "72", "65",
                                               "73", "2",      "40", "0.75",  "49", "0.5",   "49", "-0.25",
                                               "0",  "ENDTAB", "0",  "TABLE", "2",  "LAYER", "70", "1",
                                               "0",  "LAYER",  "2",  "WALLS", "70", "0",     "62", "7",
                                               "6",  "DASHED", "0",  "ENDTAB"})) +
           groups({"0", "EOF"}),
       by_block + groups({"999", "renamed linetype 'Dashed' to 'DASHED'"}) + appid +
           groups({"999", "renamed layer 'Walls' to 'WALLS'"})});
}

TEST(LaterWalkTest, BlocksOfLayoutsGoWholeAndOtherBlocksAreRenamedEverywhere) {
  // The LINE inside belongs to the layout's block and has to disappear with it; left behind, it
  // would stand outside any block.
  const std::string model = groups(
      {"0", "BLOCK", "8", "0",  "2", "*Model_Space", "70", "0",  "10", "0", "20",     "0", "0", "LINE", "8",
       "0", "10",    "0", "20", "0", "11",           "1",  "21", "1",  "0", "ENDBLK", "8", "0"});
  // Differs from *Model_Space in case and carries a number, so the test covers layout names beyond
  // a single fixed spelling.
  const std::string paper = groups({"0", "BLOCK", "2", "*PAPER_SPACE12", "70", "0", "0", "ENDBLK"});
  // Loses its 100 groups and the groups 3 and 1 of the BLOCK, while the CIRCLE inside passes
  // through whole.
  const std::string door = groups({"0",  "BLOCK",  "5",  "20",     "100", "AcDbBlockBegin",
                                   "8",  "0",      "2",  "door",   "70",  "0",
                                   "10", "0",      "20", "0",      "3",   "door",
                                   "1",  "",       "0",  "CIRCLE", "8",   "0",
                                   "10", "1",      "20", "1",      "40",  "0.5",
                                   "0",  "ENDBLK", "5",  "21",     "100", "AcDbBlockEnd",
                                   "8",  "0"});
  // Names the block after its definition was renamed. It must come out as DOOR too, or the
  // reference would point to no block, and it adds no second remark.
  const std::string insert = groups({"0", "INSERT", "8", "0", "2", "door", "10", "3", "20", "4"});
  expect_walks(
      {"blocks", drawing("AC1015", section("BLOCKS", model + paper + door) + section("ENTITIES", insert)),
       kHeaderKept +
           // Handles stay for the translation, which drops them.
           section("BLOCKS", groups({"0",  "BLOCK", "5",  "20",  "8", "0",      "2", "DOOR", "70", "0",
                                     "10", "0",     "20", "0",   "0", "CIRCLE", "8", "0",    "10", "1",
                                     "20", "1",     "40", "0.5", "0", "ENDBLK", "5", "21",   "8",  "0"})) +
           section("ENTITIES", groups({"0", "INSERT", "8", "0", "2", "DOOR", "10", "3", "20", "4"})) +
           groups({"0", "EOF"}),
       model + paper + groups({"999", "renamed block 'door' to 'DOOR'"})});
}

TEST(LaterWalkTest, EntitiesByTheirExactNames) {
  // Ends in the name of a known type, DIMENSION, but must not be taken for it.
  const std::string arc_dimension = groups({"0", "ARC_DIMENSION", "8", "0", "10", "1", "20", "2"});
  // Only the POLYLINE has 67 set to 1. Its VERTEX and SEQEND carry no such group and go out
  // because the walk keeps diverting up to the SEQEND; the LINE that follows is kept again.
  const std::string paper_polyline =
      groups({"0", "POLYLINE", "67", "1", "8",  "0", "66", "1",      "0", "VERTEX",
              "8", "0",        "10", "1", "20", "1", "0",  "SEQEND", "8", "0"});
  // The dropped groups 330, 100, 48, 370, 1001 and 1000 leave no trace among the groups taken out,
  // since the entity itself is kept.
  const std::string line =
      groups({"0",   "LINE", "5",  "2A",  "330",      "1F", "100",  "AcDbEntity", "8",    "0",  "48",
              "2.0", "370",  "25", "100", "AcDbLine", "10", "0",    "20",         "0",    "30", "0",
              "11",  "1",    "21", "1",   "31",       "0",  "1001", "ACAD",       "1000", "x"});
  // Loses only its group 3. The block name *D1 stays as it is, without a remark.
  const std::string dimension = groups(
      {"0", "DIMENSION", "8", "0", "2", "*D1", "3", "Standard", "10", "1", "20", "1", "70", "32", "1", "<>"});
  const std::string lower_case = groups({"0", "line", "8", "0"});
  expect_walks(
      {"entities",
       drawing("AC1015", section("ENTITIES", arc_dimension + paper_polyline + line + dimension + lower_case)),
       kHeaderKept + section("ENTITIES", groups({"0",  "LINE", "5",  "2A",        "8",  "0",  "10", "0",
                                                 "20", "0",    "30", "0",         "11", "1",  "21", "1",
                                                 "31", "0",    "0",  "DIMENSION", "8",  "0",  "2",  "*D1",
                                                 "10", "1",    "20", "1",         "70", "32", "1",  "<>"})) +
           groups({"0", "EOF"}),
       arc_dimension + paper_polyline + lower_case});
}

TEST(LaterWalkTest, TextsInTheOutputCodePage) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "e" is one. The two UTF-8 bytes C3 B6 become F6 and C3 9F become DF; the degree
  // sign becomes %%d, \U+2300 becomes %%c, and \U+2205, which has no counterpart, becomes a
  // question mark.
  const std::string text = groups({"0", "TEXT", "8", "0", "10", "0", "20", "0", "40", "2.5", "1",
                                   "Gr\xC3\xB6\xC3\x9F"
                                   "e 5\xC2\xB0 \\U+2205 \\U+2300"});
  // The prompt in group 3 is only recoded, its three-byte ellipsis becoming 85, but the tag in
  // group 2 is mapped like a name to PART_NO, without a remark.
  const std::string attdef =
      groups({"0", "ATTDEF", "8", "0", "1", "", "3", "Nummer\xE2\x80\xA6", "2", "part no", "70", "0"});
  expect_walks({"R2007 stores UTF-8", drawing("AC1021", section("ENTITIES", text + attdef)),
                kHeaderKept +
                    section("ENTITIES", groups({"0",
                                                "TEXT",
                                                "8",
                                                "0",
                                                "10",
                                                "0",
                                                "20",
                                                "0",
                                                "40",
                                                "2.5",
                                                "1",
                                                "Gr\xF6\xDF"
                                                "e 5%%d ? %%c",
                                                "0",
                                                "ATTDEF",
                                                "8",
                                                "0",
                                                "1",
                                                "",
                                                "3",
                                                "Nummer\x85",
                                                "2",
                                                "PART_NO",
                                                "70",
                                                "0"})) +
                    groups({"0", "EOF"}),
                ""});
  // Already one byte per character: DF passes unchanged, while B0 still turns into %%d. Read as
  // UTF-8, these bytes would not form valid characters.
  const std::string latin1 = groups({"0", "TEXT", "8", "0", "1",
                                     "5\xB0 Stra\xDF"
                                     "e"});
  // Built from section() directly, because drawing() offers no way to put $DWGCODEPAGE into the
  // HEADER.
  expect_walks({"R2000 stores its code page",
                section("HEADER", header("AC1015") + groups({"9", "$DWGCODEPAGE", "3", "ANSI_1252"})) +
                    section("ENTITIES", latin1) + groups({"0", "EOF"}),
                kHeaderKept +
                    section("ENTITIES", groups({"0", "TEXT", "8", "0", "1",
                                                "5%%d Stra\xDF"
                                                "e"})) +
                    groups({"0", "EOF"}),
                groups({"9", "$DWGCODEPAGE", "3", "ANSI_1252"})});
}

// With the factor 0.4 from the table, "AB CD" is 8.1 * 0.4 = 3.24 wide and fits in 3.7; at factor
// 1 it would have to break at the space and give one more TEXT.
TEST(LaterWalkTest, MtextAndHatchThroughTheConversions) {
  // The STYLE table gives the width factor that keeps "AB CD" (8.1 wide at
  // factor 1, height 3) on one line of the reference width 3.7.
  const std::string styles = groups({"0",  "TABLE",  "2",  "STYLE", "70",  "1",
                                     "0",  "STYLE",  "5",  "11",    "100", "AcDbTextStyleTableRecord",
                                     "2",  "Narrow", "70", "0",     "40",  "0",
                                     "41", "0.4",    "0",  "ENDTAB"});
  // The insertion point lies at the top, so the first baseline is 10 - 3 = 7, and the second line,
  // started by \P, follows 5 lower at 2.
  const std::string mtext =
      groups({"0",   "MTEXT",     "5",  "4F",  "100", "AcDbEntity", "8",  "Notes",
              "100", "AcDbMText", "10", "1",   "20",  "10",         "30", "0",
              "40",  "3",         "41", "3.7", "71",  "1",          "1",  "AB CD\\P\\U+00B0 caf\xC3\xA9",
              "7",   "Narrow"});
  // The extrusion direction (0, 1, 1) is not parallel to Z, so the entity goes out as read, with
  // its layer still spelled "Notes".
  const std::string tilted = groups({"0", "MTEXT", "5", "50", "100", "AcDbEntity", "8", "Notes", "40", "3",
                                     "1", "A", "210", "0", "220", "1", "230", "1"});
  // A triangle at height 2. A SOLID has four corners, so the last one, (0, 4), is given twice, and
  // the height goes into all four of 30 to 33.
  const std::string hatch =
      groups({"0",  "HATCH", "5",  "51", "330", "1F", "100", "AcDbEntity", "8",   "Fill", "100", "AcDbHatch",
              "10", "0",     "20", "0",  "30",  "2",  "210", "0",          "220", "0",    "230", "1",
              "2",  "SOLID", "70", "1",  "71",  "0",  "91",  "1",          "92",  "3",    "72",  "0",
              "73", "1",     "93", "3",  "10",  "0",  "20",  "0",          "10",  "4",    "20",  "0",
              "10", "0",     "20", "4",  "97",  "0",  "75",  "0",          "76",  "1",    "98",  "0"});
  expect_walks(
      {"MTEXT as TEXTs, HATCH as SOLIDs, a tilted MTEXT taken out as read",
       drawing("AC1021", section("TABLES", styles) + section("ENTITIES", mtext + tilted + hatch)),
       kHeaderKept +
           section("TABLES", groups({"0", "TABLE", "2", "STYLE", "70", "1", "0", "STYLE", "2", "NARROW", "70",
                                     "0", "40", "0", "41", "0.4", "0", "ENDTAB"})) +
           section("ENTITIES",
                   groups({"0",  "TEXT",   "8",  "NOTES", "10", "1",      "20", "7",    "30", "0",
                           "40", "3",      "1",  "AB CD", "7",  "NARROW", "0",  "TEXT", "8",  "NOTES",
                           "10", "1",      "20", "2",     "30", "0",      "40", "3",    "1",  "%%d caf\xE9",
                           "7",  "NARROW", "0",  "SOLID", "8",  "FILL",   "10", "0",    "20", "0",
                           "30", "2",      "11", "4",     "21", "0",      "31", "2",    "12", "0",
                           "22", "4",      "32", "2",     "13", "0",      "23", "4",    "33", "2"})) +
           groups({"0", "EOF"}),
       groups({"999", "renamed text style 'Narrow' to 'NARROW'", "999", "renamed layer 'Notes' to 'NOTES'"}) +
           tilted + groups({"999", "renamed layer 'Fill' to 'FILL'"})});
}

// "Walls 1" comes first and takes WALLS_1, so the layer that already had that name must move on to
// WALLS_1_1; otherwise the two layers would merge.
TEST(LaterWalkTest, NamesCollideIntoUniqueNamesTheSameEverywhere) {
  const std::string layers =
      groups({"0",  "TABLE", "2", "LAYER", "70", "2",       "0",  "LAYER", "2", "Walls 1",
              "70", "0",     "0", "LAYER", "2",  "WALLS_1", "70", "0",     "0", "ENDTAB"});
  // Uses the layers in the reverse order of the table, so the names must come from the mapping and
  // not from the order of use. "walls 1" finds the layer "Walls 1" despite its case, but as a new
  // spelling it gets its own remark.
  const std::string entities = groups({"0", "POINT", "8", "WALLS_1", "10", "0", "20", "0", "0", "POINT", "8",
                                       "walls 1", "10", "0", "20", "0"});
  expect_walks(
      {"collision", drawing("AC1009", section("TABLES", layers) + section("ENTITIES", entities)),
       kHeaderKept +
           section("TABLES",
                   groups({"0",  "TABLE", "2", "LAYER", "70", "2",         "0",  "LAYER", "2", "WALLS_1",
                           "70", "0",     "0", "LAYER", "2",  "WALLS_1_1", "70", "0",     "0", "ENDTAB"})) +
           section("ENTITIES", groups({"0", "POINT", "8", "WALLS_1_1", "10", "0", "20", "0", "0", "POINT",
                                       "8", "WALLS_1", "10", "0", "20", "0"})) +
           groups({"0", "EOF"}),
       groups({"999", "renamed layer 'Walls 1' to 'WALLS_1'", "999", "renamed layer 'WALLS_1' to 'WALLS_1_1'",
               "999", "renamed layer 'walls 1' to 'WALLS_1'"})});
}

}  // namespace
}  // namespace travo
