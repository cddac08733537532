// Tests of MTEXT contents read as UTF-8 and of lines written as TEXT values.
#include "later/mtext_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo {
namespace {

// Builds small records and lines by hand and compares the exact bytes that come back. Contents are
// read under both encodings below, values are tried on either side of the length limit, and single
// code points are encoded at each UTF-8 length.
const DrawingEncoding kUtf8{true, &ansi_1252()};
const DrawingEncoding kAnsi1252{false, &ansi_1252()};

std::string contents_of(const EntityRecord& entity, const DrawingEncoding& encoding) {
  std::vector<char32_t> code_points;
  // Starts non-empty so that a missing clear in mtext_contents would show in every result.
  std::string contents = "left over";
  mtext_contents(entity, encoding, code_points, contents);
  return contents;
}

TEST(MtextContentsTest, GroupsThreeInOrderThenGroupOne) {
  EntityRecord entity;
  entity.add(0, "MTEXT");
  entity.add(3, "first ");
  // Placed between the two groups 3, so copying in record order would fail.
  entity.add(1, "last");
  entity.add(3, "second ");
  entity.add(7, "STANDARD");
  EXPECT_EQ("first second last", contents_of(entity, kUtf8));
}

TEST(MtextContentsTest, CodePageTextBecomesUtf8WithItsCodesLeftAlone) {
  EntityRecord entity;
  entity.add(0, "MTEXT");
  entity.add(1, "caf\xE9\\P\\U+00B0 \\\\");
  EXPECT_EQ("caf\xC3\xA9\\P\\U+00B0 \\\\", contents_of(entity, kAnsi1252));
  // A lone E9 is not valid UTF-8; its survival shows that the bytes are not decoded.
  EXPECT_EQ("caf\xE9\\P\\U+00B0 \\\\", contents_of(entity, kUtf8));  // read as it is
}

TEST(MtextContentsTest, NoTextGroupsGiveNoContents) {
  EntityRecord entity;
  entity.add(0, "MTEXT");
  EXPECT_EQ("", contents_of(entity, kUtf8));
}

TEST(TextValueTest, WritesWindows1252AndCutsAtACharacter) {
  struct Case {
    std::string line;
    std::string value;
    bool whole;
  };
  // The degree sign grows to the three bytes %%d. With kMaxTextValue - 2 bytes before it only two
  // are left, so it is dropped whole; with one byte fewer before it, it fits exactly. A character
  // replaced by ? still counts as fitting.
  const Case cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80", true},
      {"45\xC2\xB0", "45%%d", true},
      {"\xE4\xB8\xAD", "?", true},
      {"\xFF", "?", true},
      {std::string(kMaxTextValue, 'a'), std::string(kMaxTextValue, 'a'), true},
      {std::string(kMaxTextValue + 1, 'a'), std::string(kMaxTextValue, 'a'), false},
      {std::string(kMaxTextValue - 2, 'a') + "\xC2\xB0", std::string(kMaxTextValue - 2, 'a'),
       false},  // %%d does not fit
      {std::string(kMaxTextValue - 3, 'a') + "\xC2\xB0", std::string(kMaxTextValue - 3, 'a') + "%%d", true},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> code_points;
    std::string value;
    EXPECT_EQ(c.whole, text_value(c.line, code_points, value)) << c.line;
    EXPECT_EQ(c.value, value);
  }
}

TEST(AppendUtf8Test, EncodesEveryLength) {
  std::string out;
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) append_utf8(c, out);
  // The first surrogate and the first value past Unicode, each giving EF BF BD.
  append_utf8(0xD800, out);
  append_utf8(0x110000, out);
  EXPECT_EQ("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD", out);
}

}  // namespace
}  // namespace travo
