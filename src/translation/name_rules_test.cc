// Tests of the rules for names that Release 9 can hold.
#include "translation/name_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "translation/letter_case.h"
#include "translation/transliteration.h"

namespace travo {
namespace {

// Checks the name rules and the two character lookups they rest on, upper_case and ascii_spelling.
// Most tests run a table of inputs with expected answers and name the failing input in the
// message. The tables put accepted and rejected inputs side by side, so that a rule made looser or
// stricter by one character shows up. The CleanName tests also cover the cut at 31 characters and
// the reuse of the output string.
TEST(IsValidName, OnlyCapitalsDigitsDollarDashUnderscoreUpTo31) {
  struct Case {
    std::string_view name;
    bool valid;
  };
  // "*U1" is invalid here although is_kept_anonymous_name accepts it: the two rules are separate,
  // and a caller must ask both. The row with \xC9 shows that a letter outside ASCII is not a
  // capital for this rule.
  const Case cases[] = {
      {"0", true},
      {"WALL", true},
      {"$-_09AZ", true},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", true},    // 31.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", false},  // 32.
      {"", false},
      {"Wall", false},
      {"MY WALL", false},
      {"A.B", false},
      {"*U1", false},
      {"XREF|WALL", false},
      {"\xC9TAGE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.valid, is_valid_name(c.name)) << '"' << c.name << '"';
  }
}

TEST(IsKeptAnonymousName, StarThenDUOrXThenDigits) {
  struct Case {
    std::string_view name;
    bool kept;
  };
  // "*D" lacks a digit, "*U1A" and "*U-1" have something else among the digits, and "**U1" has a
  // star where the letter belongs. The star counts toward the limit of 31.
  const Case cases[] = {
      {"*D1", true},
      {"*U12", true},
      {"*X7", true},
      {"*d3", true},
      {"*u0", true},
      {"*D", false},
      {"*T1", false},
      {"*E5", false},
      {"*A3", false},
      {"*U1A", false},
      {"U1", false},
      {"**U1", false},
      {"*U-1", false},
      {"", false},
      {"*U12345678901234567890123456789", true},    // 31.
      {"*U123456789012345678901234567890", false},  // 32.
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.kept, is_kept_anonymous_name(c.name)) << '"' << c.name << '"';
  }
}

TEST(IsLayoutBlockName, ModelAndPaperSpaceInAnyCaseWithDigits) {
  struct Case {
    std::string_view name;
    bool layout;
  };
  // Digits may follow the '*' forms only, so "*Paper_Space0" is a layout and "$PAPER_SPACE0" is
  // not. Anything else after the name, even '_', makes it an ordinary block.
  const Case cases[] = {
      {"*Model_Space", true},   {"*MODEL_SPACE", true},   {"*model_space", true}, {"*Paper_Space", true},
      {"*Paper_Space0", true},  {"*PAPER_SPACE12", true}, {"$MODEL_SPACE", true}, {"$PAPER_SPACE", true},
      {"$Paper_Space", true},   {"*Model_Space_", false}, {"*Model_Spac", false}, {"Model_Space", false},
      {"*Paper_SpaceX", false}, {"$PAPER_SPACE0", false}, {"*U1", false},         {"*Model Space", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.layout, is_layout_block_name(c.name)) << '"' << c.name << '"';
  }
}

TEST(CleanName, MakesAValidName) {
  struct Case {
    std::vector<char32_t> name;
    std::string_view clean;
  };
  // Small and capital forms of a marked letter give the same result, as 0xE9 and 0xC9 do. A
  // character without a spelling gives one '_' each, so 0xD7 and 0xF7 make "__". One character can
  // also become two, as 0xC6 does.
  const Case cases[] = {
      {{'W', 'a', 'l', 'l'}, "WALL"},
      {{'m', 'y', ' ', 'w', 'a', 'l', 'l'}, "MY_WALL"},
      {{'a', '.', 'b', '|', 'c'}, "A_B_C"},
      {{0xE9, 't', 'a', 'g', 'e'}, "ETAGE"},
      {{0xC9, 'T', 'A', 'G', 'E'}, "ETAGE"},
      {{'S', 't', 'r', 'a', 0xDF, 'e'}, "STRASSE"},
      {{0xC6, 'r', 'o'}, "AERO"},
      {{0x0141, 0xF3, 'd', 0x017A}, "LODZ"},
      {{0x0416, 'x'}, "_X"},  // No ASCII spelling for Cyrillic.
      {{0xD7, 0xF7}, "__"},   // Multiplication and division signs.
      {{0xFFFD}, "_"},
      {{}, "_"},
      {{' '}, "_"},
      {{'$', '-', '_'}, "$-_"},
  };
  // One string serves all rows, so a row also fails if text from the row before is left in it.
  std::string out;
  for (const Case& c : cases) {
    clean_name(c.name, out);
    EXPECT_EQ(c.clean, out);
    EXPECT_TRUE(is_valid_name(out)) << out;
  }
}

TEST(CleanName, CutsTo31Characters) {
  std::vector<char32_t> name;
  // Letters run a to z and start over, so the 31 that remain are the alphabet and then the first
  // five again.
  for (int i = 0; i < 40; ++i) name.push_back('a' + i % 26);
  std::string out;
  clean_name(name, out);
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE", out);
  // A spelling of two letters that reaches past the limit is cut too.
  std::vector<char32_t> with_ligature(30, 'x');
  // 30 letters and "SS" would be 32, so only the first S fits.
  with_ligature.push_back(0xDF);
  clean_name(with_ligature, out);
  EXPECT_EQ(std::string(30, 'X') + "S", out);
}

TEST(CleanName, ClearsTheOutputFirst) {
  std::string out = "LEFT_OVER";
  clean_name(std::vector<char32_t>{'a'}, out);
  EXPECT_EQ("A", out);
}

// Expected capitals from Python's str.upper, where that is one character.
TEST(UpperCase, CapitalsOfLatinGreekAndCyrillicLetters) {
  struct Case {
    char32_t small;
    char32_t capital;
  };
  // Characters with no one-character capital, such as 0xDF and 0x0149, come back unchanged, as do
  // capitals, digits and signs. 0x0131 and 0x017F have capitals inside ASCII, which clean_name can
  // then use as they are.
  const Case cases[] = {
      {'a', 'A'},       {'z', 'Z'},       {'A', 'A'},       {'1', '1'},       {'_', '_'},
      {0xE0, 0xC0},     {0xE9, 0xC9},     {0xFE, 0xDE},     {0xF7, 0xF7},     {0xFF, 0x0178},
      {0xDF, 0xDF},     {0x0101, 0x0100}, {0x0100, 0x0100}, {0x0131, 'I'},    {0x0133, 0x0132},
      {0x0138, 0x0138}, {0x013A, 0x0139}, {0x0142, 0x0141}, {0x0148, 0x0147}, {0x0149, 0x0149},
      {0x014B, 0x014A}, {0x0153, 0x0152}, {0x0177, 0x0176}, {0x017A, 0x0179}, {0x017E, 0x017D},
      {0x017F, 'S'},    {0x03B1, 0x0391}, {0x03C2, 0x03A3}, {0x03C9, 0x03A9}, {0x03AC, 0x0386},
      {0x03AE, 0x0389}, {0x03CA, 0x03AA}, {0x03CE, 0x038F}, {0x0430, 0x0410}, {0x044F, 0x042F},
      {0x0451, 0x0401}, {0x045F, 0x040F}, {0x0410, 0x0410}, {0x4E2D, 0x4E2D},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.capital, upper_case(c.small)) << std::hex << static_cast<unsigned>(c.small);
  }
}

TEST(AsciiSpelling, LatinLettersWithoutTheirMarks) {
  struct Case {
    char32_t c;
    std::string_view spelling;
  };
  // An empty spelling means there is none. That holds for plain 'A' too, which is why append_clean
  // tests for a name character before it asks for a spelling.
  const Case cases[] = {
      {0xC0, "A"},    {0xC5, "A"},   {0xC6, "AE"},  {0xC7, "C"},   {0xD0, "D"},    {0xD7, ""},
      {0xD8, "O"},    {0xDE, "TH"},  {0xDF, "SS"},  {0xE9, "E"},   {0xF1, "N"},    {0xF7, ""},
      {0xFF, "Y"},    {0x0107, "C"}, {0x0111, "D"}, {0x0131, "I"}, {0x0133, "IJ"}, {0x0142, "L"},
      {0x0153, "OE"}, {0x0161, "S"}, {0x0167, "T"}, {0x017E, "Z"}, {0x017F, "S"},  {'A', ""},
      {0xBF, ""},     {0x0180, ""},  {0x0416, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.spelling, ascii_spelling(c.c)) << std::hex << static_cast<unsigned>(c.c);
  }
}

}  // namespace
}  // namespace travo
