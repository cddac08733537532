// Tests of the map from a drawing's names to names Release 9 can hold.
#include "translation/name_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace travo {
namespace {

// Drives NameMap through sequences of drawing names and checks the names it gives back and the
// renamings it records. Each test builds its own map, since a map remembers what it has given out
// and an earlier name can change the answer to a later one. The rows of a table are therefore an
// ordered script, not independent cases. Most tests go through the two helpers, which differ only
// in the kind of name they ask for; the others call map() directly to mix kinds or to hold on to
// results.
struct Mapping {
  std::string_view original;
  std::string_view name;
};

// Maps each original in turn as a layer name and checks the name it gets.
void expect_layers(NameMap& names, const std::vector<Mapping>& mappings) {
  for (const Mapping& m : mappings) {
    // A failed row does not stop the loop, so later rows still run. The quotes in the message make
    // an empty or blank original visible.
    EXPECT_EQ(m.name, names.map(NameKind::layer, m.original)) << '"' << m.original << '"';
  }
}

// As expect_layers, but for block names, the one kind for which a leading '*' may survive.
void expect_blocks(NameMap& names, const std::vector<Mapping>& mappings) {
  for (const Mapping& m : mappings) {
    EXPECT_EQ(m.name, names.map(NameKind::block, m.original)) << '"' << m.original << '"';
  }
}

TEST(NameMap, ValidNamesMapToThemselves) {
  NameMap names;
  expect_layers(names, {{"0", "0"}, {"WALL", "WALL"}, {"$-_9", "$-_9"}, {"DEFPOINTS", "DEFPOINTS"}});
  EXPECT_TRUE(names.renamings().empty());
}

TEST(NameMap, InvalidNamesAreCleaned) {
  NameMap names;
  // No two rows clean to the same name, so no suffixes appear. The last original has 34 characters
  // and is cut to 31, just before its "_31". "Stra\xDF" and "e" are separate literals because 'e'
  // is a hex digit and would be read as part of the escape.
  expect_layers(names, {{"Wall", "WALL"},
                        {"my door", "MY_DOOR"},
                        {"", "_"},
                        {"XREF|Roof", "XREF_ROOF"},
                        {"\xC9tage", "ETAGE"},  // Windows-1252 é.
                        {"Stra\xDF"
                         "e",
                         "STRASSE"},
                        {"a_name_that_is_much_longer_than_31", "A_NAME_THAT_IS_MUCH_LONGER_THAN"}});
}

TEST(NameMap, NamesDifferingOnlyInCaseAreOneName) {
  NameMap names;
  expect_layers(names, {{"Wall", "WALL"}, {"WALL", "WALL"}, {"wall", "WALL"}, {"wALL", "WALL"}});
  // Case is blind beyond ASCII too.
  expect_layers(names, {{"\xE9tage", "ETAGE"}, {"\xC9TAGE", "ETAGE"}});
  // Three spellings from the first table and two from the second. ASSERT stops the test here on a
  // mismatch, before the list is indexed.
  ASSERT_EQ(5u, names.renamings().size());  // All but "WALL" itself.
  EXPECT_EQ("Wall", names.renamings()[0].original);
}

TEST(NameMap, SameOriginalGetsTheSameNameEveryTime) {
  NameMap names;
  // Kept as a view, not a copy, so the comparisons in the loop also need its characters to outlive
  // the later calls.
  const std::string_view first = names.map(NameKind::layer, "my wall");
  names.map(NameKind::layer, "MY_WALL");
  names.map(NameKind::layer, "other");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first, names.map(NameKind::layer, "my wall"));
    EXPECT_EQ("MY_WALL_1", names.map(NameKind::layer, "MY_WALL"));
  }
  // "my wall", "MY_WALL" (valid, but given "MY_WALL_1") and "other". The repeats in the loop add
  // nothing.
  EXPECT_EQ(3u, names.renamings().size());
}

TEST(NameMap, DifferentOriginalsThatCleanToOneNameGetSuffixes) {
  NameMap names;
  // The first three originals all clean to "MY_WALL", so the later two take _1 and _2 in order of
  // arrival. The last two rows differ from earlier ones only in case and get those names back.
  expect_layers(names, {{"my wall", "MY_WALL"},
                        {"my.wall", "MY_WALL_1"},
                        {"my|wall", "MY_WALL_2"},
                        {"MY WALL", "MY_WALL"},  // The first again, in capitals.
                        {"My.Wall", "MY_WALL_1"}});
}

TEST(NameMap, ValidNameArrivingAfterAnInvalidOneTookItGetsASuffix) {
  NameMap names;
  // A valid name has no claim on itself once it is taken. The suffix goes on the whole name asked
  // for, so "MY_WALL_1", already given to "MY_WALL", becomes "MY_WALL_1_1" rather than
  // "MY_WALL_2".
  expect_layers(names, {{"my wall", "MY_WALL"}, {"MY_WALL", "MY_WALL_1"}, {"MY_WALL_1", "MY_WALL_1_1"}});
}

TEST(NameMap, SuffixesStayWithin31Characters) {
  NameMap names;
  const std::string a = "abcdefghijklmnopqrstuvwxyz_12345_one";
  const std::string b = "abcdefghijklmnopqrstuvwxyz_12345_two";
  // Both originals agree in their first 31 characters. The second must give up two of them for
  // "_1": 29 characters of the name and 2 of suffix make 31.
  expect_layers(names, {{a, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_1234"}, {b, "ABCDEFGHIJKLMNOPQRSTUVWXYZ_12_1"}});
  // The added digits lie beyond the cut, so every original here competes for the same name and
  // takes the next number. At 10 the suffix grows to three characters and the name must be cut
  // further to make room.
  for (int i = 2; i <= 10; ++i) {
    const std::string name(names.map(NameKind::layer, b + std::to_string(i)));
    EXPECT_LE(name.size(), kMaxNameLength) << name;
    const std::string suffix = std::string(1, '_').append(std::to_string(i));
    EXPECT_TRUE(name.ends_with(suffix)) << name;
  }
}

TEST(NameMap, EachKindIsASpaceOfItsOwn) {
  NameMap names;
  EXPECT_EQ("MY_WALL", names.map(NameKind::layer, "my wall"));
  EXPECT_EQ("MY_WALL", names.map(NameKind::block, "MY_WALL"));
  EXPECT_EQ("MY_WALL", names.map(NameKind::linetype, "my.wall"));
  // Only the layer "my wall" stands in the way here; the same name held by a block and a linetype
  // does not count.
  EXPECT_EQ("MY_WALL_1", names.map(NameKind::layer, "MY_WALL"));
}

TEST(NameMap, RecordsEachRenamedSpellingOnceInOrder) {
  NameMap names;
  names.map(NameKind::layer, "Wall");
  names.map(NameKind::text_style, "Standard");
  names.map(NameKind::layer, "0");
  names.map(NameKind::layer, "Wall");
  names.map(NameKind::view, "front view");
  names.map(NameKind::layer, "wall");
  const std::vector<NameRenaming>& renamings = names.renamings();
  // Of the six calls, "0" is left out because it keeps its name, and the second "Wall" because
  // that spelling is already recorded.
  ASSERT_EQ(4u, renamings.size());
  EXPECT_EQ(NameKind::layer, renamings[0].kind);
  EXPECT_EQ("Wall", renamings[0].original);
  EXPECT_EQ("WALL", renamings[0].renamed);
  EXPECT_EQ(NameKind::text_style, renamings[1].kind);
  EXPECT_EQ("Standard", renamings[1].original);
  EXPECT_EQ("STANDARD", renamings[1].renamed);
  EXPECT_EQ(NameKind::view, renamings[2].kind);
  EXPECT_EQ("FRONT_VIEW", renamings[2].renamed);
  EXPECT_EQ("wall", renamings[3].original);  // Another spelling of one name.
  EXPECT_EQ("WALL", renamings[3].renamed);
}

TEST(NameMap, NamesAreDecodedByTheDrawingsEncoding) {
  // The same name in UTF-8, as a \U+ escape and in Windows-1250.
  NameMap utf8(drawing_encoding("AC1027", "ANSI_1252"));
  // AC1027 is past 1021, so the bytes are read as UTF-8 whatever the code page says. Both rows get
  // "LODZ" without a suffix because they decode to the same characters.
  expect_layers(utf8, {{"\xC5\x81\xC3\xB3"
                        "d\xC5\xBA",
                        "LODZ"},
                       {"\\U+0141\\U+00F3d\\U+017A", "LODZ"}});
  // AC1015 is before 1021, so here the code page decides how the bytes are read.
  NameMap central_europe(drawing_encoding("AC1015", "ANSI_1250"));
  expect_layers(central_europe, {{"\xA3\xF3"
                                  "d\x9F",
                                  "LODZ"}});
  // The bytes of UTF-8 read as Windows-1252 are other characters.
  NameMap western(drawing_encoding("AC1015", "ANSI_1252"));
  // 0xC3 is a letter with an ASCII spelling, "A"; 0xA9 is a sign without one and becomes '_'.
  expect_layers(western, {{"\xC3\xA9", "A_"}});  // "Ã©".
}

TEST(NameMap, NamesBeyondTwoByteCharactersStayApart) {
  // Characters of three and four UTF-8 bytes have no Release 9 form: each
  // becomes "_", and the names, apart by their keys, take suffixes.
  NameMap names(drawing_encoding("AC1027", "ANSI_1252"));
  expect_layers(names, {{"\xE6\xB0\xB4", "_"},        // U+6C34
                        {"\xE7\x81\xAB", "__1"},      // U+706B
                        {"\xF0\x9F\x98\x80", "__2"},  // U+1F600
                        {"\xF0\x9F\x98\x81", "__3"},  // U+1F601
                        {"\\U+6C34", "_"}});          // U+6C34 again, as an escape
}

TEST(NameMap, KeptAnonymousBlocksStayAndOthersBecomeFreeUNumbers) {
  NameMap names;
  // Blocks that lose their name take the lowest free *U number. "*T1" gets *U1, and "*E5" skips to
  // *U3. "*U" has no digits, so it is not of the kept form and is numbered like the rest. The last
  // three rows repeat earlier blocks, in either case, and get the same names again.
  expect_blocks(names, {{"*D1", "*D1"},
                        {"*u2", "*U2"},
                        {"*X3", "*X3"},
                        {"*T1", "*U1"},
                        {"*E5", "*U3"},  // *U2 is taken.
                        {"*A3", "*U4"},
                        {"*U", "*U5"},
                        {"*U4", "*U6"},  // Kept form, but *A3 took it.
                        {"*T1", "*U1"},  // The same block again.
                        {"*t1", "*U1"},
                        {"*U2", "*U2"}});
}

TEST(NameMap, LayoutBlocksGivenToTheMapGetUNumbers) {
  NameMap names;
  // These are not of the kept form (D, U or X and digits), so they are numbered like other
  // anonymous blocks, and case does not tell them apart.
  expect_blocks(names, {{"*Model_Space", "*U1"}, {"*Paper_Space0", "*U2"}, {"*MODEL_SPACE", "*U1"}});
}

TEST(NameMap, StarIsAnonymousOnlyForBlocks) {
  NameMap names;
  // For a layer the star is just a character to clean. In a block name it counts only in first
  // place, so "A*B" is cleaned too.
  EXPECT_EQ("_U1", names.map(NameKind::layer, "*U1"));
  EXPECT_EQ("*U1", names.map(NameKind::block, "*U1"));
  EXPECT_EQ("A_B", names.map(NameKind::block, "A*B"));
}

TEST(NameMap, ResultsStayValidAsTheMapGrows) {
  NameMap names;
  // This view is read again only after 2000 more names have been added, so it fails if growth
  // moves or frees the characters it points to.
  const std::string_view first = names.map(NameKind::layer, "first layer");
  for (int i = 0; i < 2000; ++i) names.map(NameKind::layer, "layer " + std::to_string(i));
  EXPECT_EQ("FIRST_LAYER", first);
  EXPECT_EQ("LAYER_1999", names.map(NameKind::layer, "layer 1999"));
}

TEST(NameMap, EveryNameGivenOutIsValidAndUnique) {
  NameMap names;
  // Chosen to collide after cleaning: blanks, dots and underscores that all become '_', originals
  // that already look like suffixed names, and lengths around the limit of 31.
  const std::vector<std::string> originals = {"a",
                                              "A",
                                              "a ",
                                              "a  ",
                                              "A_",
                                              "a.",
                                              "a_1",
                                              "A_1",
                                              "a 1",
                                              "\xE4",
                                              "\xC4",
                                              "a\xE4",
                                              "",
                                              " ",
                                              "_",
                                              "__",
                                              std::string(40, 'q'),
                                              std::string(31, 'Q'),
                                              std::string(32, 'Q'),
                                              std::string(30, 'Q') + "_1"};
  std::vector<std::string> given;
  for (const std::string& original : originals) {
    const std::string name(names.map(NameKind::layer, original));
    EXPECT_TRUE(is_valid_name(name)) << name;
    given.push_back(name);
  }
  // One name for each case-blind distinct original.
  std::sort(given.begin(), given.end());
  // std::unique drops only neighbouring repeats, hence the sort before it.
  const auto distinct = std::unique(given.begin(), given.end()) - given.begin();
  EXPECT_EQ(static_cast<long>(originals.size()) - 3,
            distinct);  // "A", "A_1", "\xC4" repeat others.
}

}  // namespace
}  // namespace travo
