// Tests of switch parsing and the choice of file names.
#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/file_names.h"
#include "translation/options.h"
#include "translation/tables.h"

namespace travo {
namespace {

// What the last parse left.
Options options;
FileNames names;

// Parses `words` into fresh options and names; returns the result.
int parse(std::vector<const char*> words) {
  // Both start afresh for each parse: a switch changes only its own fields, so one from an earlier
  // parse would linger, and a leftover translate_name would send the first word to create_name.
  options = Options();
  names = FileNames();
  // parse_arguments starts at argv[1], so a program name has to fill argv[0] or the first word
  // would be skipped.
  words.insert(words.begin(), "travo");
  return parse_arguments(static_cast<int>(words.size()), words.data(), options, names);
}

TEST(ParseArguments, NoWordsKeepDefaults) {
  EXPECT_EQ(0, parse({}));
  // The release text is set by parse_arguments itself; the other values checked here are those
  // that Options() starts with.
  EXPECT_STREQ("9", options.release_text);
  EXPECT_EQ(9, options.target_release);
  EXPECT_EQ(4, options.real_precision);
  EXPECT_EQ(-1, options.filtered_code);
  EXPECT_EQ(23, options.header_strip_count);
  EXPECT_TRUE(options.write_remarks && options.noncompatible_enabled && options.log_enabled);
  EXPECT_FALSE(options.strict_ucs);
  EXPECT_EQ(0, options.chord_tolerance);
}

TEST(ParseArguments, NamesAndSwitchesInAnyOrder) {
  // The one switch sets three fields together: target release, release text and header strip
  // count. Its letter may be in either case.
  EXPECT_EQ(255, parse({"/v26", "in", "out"}));
  EXPECT_EQ(26, options.target_release);
  EXPECT_STREQ("2.6", options.release_text);
  EXPECT_EQ(27, options.header_strip_count);
  EXPECT_EQ("in", names.translate_name);
  EXPECT_EQ("out", names.create_name);

  // Switches alone leave the result at 0; it becomes 255 only when a first name is taken.
  EXPECT_EQ(0, parse({"/c", "/D", "/l", "/ucs"}));
  EXPECT_FALSE(options.write_remarks);
  EXPECT_FALSE(options.noncompatible_enabled);
  EXPECT_FALSE(options.log_enabled);
  EXPECT_TRUE(options.strict_ucs);

  // With both names filled, a third word is dropped without changing the result.
  EXPECT_EQ(255, parse({"a", "b", "c"}));
  EXPECT_EQ("a", names.translate_name);
  EXPECT_EQ("b", names.create_name);

  EXPECT_EQ(255, parse({"only"}));
  EXPECT_EQ("", names.create_name);
}

TEST(ParseArguments, NumberSwitches) {
  struct Case {
    std::vector<const char*> words;
    int precision;
    int filtered;
  };
  // A refused number leaves the default, 4 or -1: 17 is above the highest precision and "=" is not
  // a colon. "3X" is read up to the X, giving 3. The last accepted switch wins, so /G:-1 after
  // /G:62 gives -1 again.
  const Case cases[] = {
      {{"/F:0"}, 0, -1},           {{"/F:16"}, 16, -1},       {{"/F:17"}, 4, -1},
      {{"/F:-1"}, 4, -1},          {{"/F:3X"}, 3, -1},        {{"/F"}, 4, -1},
      {{"/F=3"}, 4, -1},           {{"/f:2", "/F:6"}, 6, -1}, {{"/G:62"}, 4, 62},
      {{"/G:62", "/G:-1"}, 4, -1}, {{"/G:x"}, 4, -1},         {{"/G:-999"}, 4, -999},
  };
  for (const Case& c : cases) {
    parse(c.words);
    EXPECT_EQ(c.precision, options.real_precision) << c.words[0];
    EXPECT_EQ(c.filtered, options.filtered_code) << c.words[0];
  }
}

TEST(ParseArguments, ChordToleranceSwitch) {
  struct Case {
    std::vector<const char*> words;
    double tolerance;
  };
  // Zero is accepted, so /T:0 replaces the 5 before it, whereas a negative, infinite or NaN value
  // is refused and the default 0 stays. Reading stops at "mm", and the blank after the colon is
  // skipped.
  const Case cases[] = {
      {{"/T:0.01"}, 0.01},        {{"/t:2"}, 2},        {{"/T:1e-3"}, 0.001},  {{"/T:0.5mm"}, 0.5},
      {{"/T:5", "/T:0"}, 0},      {{"/T:-1"}, 0},       {{"/T:x"}, 0},         {{"/T"}, 0},
      {{"/T=2"}, 0},              {{"/T:inf"}, 0},      {{"/T:nan"}, 0},       {{"/T: 0.25"}, 0.25},
  };
  for (const Case& c : cases) {
    parse(c.words);
    EXPECT_EQ(c.tolerance, options.chord_tolerance) << c.words.back();
  }
}

TEST(ParseArguments, LetterRulesOfUcsAndV26) {
  struct Case {
    const char* word;
    bool strict_ucs;
    int target;
  };
  // Only the characters up to the fourth are compared, so the X in /UCSX and /V26X is ignored,
  // while /UC and /V2 are too short to match.
  const Case cases[] = {{"/UCSX", true, 9}, {"/Ucs", true, 9}, {"/UC", false, 9}, {"/V26X", false, 26},
                        {"/V25", false, 9}, {"/V2", false, 9}, {"/", false, 9},   {"/Q", false, 9}};
  for (const Case& c : cases) {
    // Even "/" and the unknown /Q count as switches, so they do nothing and are not taken as
    // names.
    EXPECT_EQ(0, parse({c.word})) << c.word;
    EXPECT_EQ(c.strict_ucs, options.strict_ucs) << c.word;
    EXPECT_EQ(c.target, options.target_release) << c.word;
  }
}

TEST(ParseArguments, EntitySwitchRemovesOneTableEntry) {
  // The first switch overwrites the entry with "***", so the repeat finds no ARC and the count
  // stays 1.
  parse({"/E:ARC", "/E:ARC"});
  EXPECT_EQ("***", options.entity_names[kArc]);
  EXPECT_EQ(1, std::count(options.entity_names.begin(), options.entity_names.end(), "***"));

  // "/E:" and "/E" give an empty name, which returns before the table is searched; the two entries
  // removed are LINE and POINT.
  parse({"/E:LINE", "/e:POINT", "/E:line", "/E:", "/E"});
  EXPECT_EQ("***", options.entity_names[kLine]);
  EXPECT_EQ("***", options.entity_names[kPoint]);
  EXPECT_EQ(2, std::count(options.entity_names.begin(), options.entity_names.end(), "***"));

  // The table is whole again after the reset, so it is LINEX that removes LINE here: a longer word
  // still finds that entry.
  parse({"/E:LINEX", "/E:ENDSEC"});
  EXPECT_EQ("***", options.entity_names[kLine]);
  EXPECT_EQ("***", options.entity_names[kEndsec]);
}

TEST(ParseArguments, PathsAndDoubleDashGiveNames) {
  // The second "/" makes the first word a path. After "--", /D becomes the second name and /V26 is
  // a surplus word, so neither acts as a switch.
  EXPECT_EQ(255, parse({"/tmp/plans/in.dxf", "/C", "--", "/D", "/V26"}));
  EXPECT_EQ("/tmp/plans/in.dxf", names.translate_name);
  EXPECT_EQ("/D", names.create_name);
  EXPECT_FALSE(options.write_remarks);
  EXPECT_TRUE(options.noncompatible_enabled);
  EXPECT_EQ(9, options.target_release);
}

TEST(RequestedAction, HelpAndVersionWords) {
  struct Case {
    std::vector<const char*> words;
    CommandAction action;
  };
  // The search goes past ordinary names, as in "a -h", but stops at "--", after which --help is
  // just a word.
  const Case cases[] = {
      {{"in", "out"}, CommandAction::kTranslate}, {{"--help"}, CommandAction::kHelp},
      {{"a", "-h"}, CommandAction::kHelp},        {{"/?"}, CommandAction::kHelp},
      {{"--version"}, CommandAction::kVersion},   {{"--", "--help"}, CommandAction::kTranslate}};
  for (const Case& c : cases) {
    std::vector<const char*> words = c.words;
    words.insert(words.begin(), "travo");
    EXPECT_EQ(c.action, requested_action(static_cast<int>(words.size()), words.data())) << words[1];
  }
}

}  // namespace
}  // namespace travo
