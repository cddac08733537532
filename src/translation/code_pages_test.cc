// Tests of the code-page tables and their lookup by $DWGCODEPAGE name.
#include "translation/code_pages.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

TEST(FindCodePage, NamesCompareWithoutCase) {
  for (const char* name : {"ANSI_1252", "ansi_1252", "Ansi_1252"}) {
    ASSERT_NE(nullptr, find_code_page(name)) << name;
    // Addresses are compared, so each spelling must lead to the very object ansi_1252() returns,
    // not to an equal copy.
    EXPECT_EQ(&ansi_1252(), find_code_page(name)) << name;
  }
  ASSERT_NE(nullptr, find_code_page("dos866"));
  EXPECT_EQ("DOS866", find_code_page("dos866")->name);
  ASSERT_NE(nullptr, find_code_page("iso8859-1"));
  EXPECT_EQ("ISO8859-1", find_code_page("iso8859-1")->name);
}

TEST(FindCodePage, UnknownNamesAreNotFound) {
  // Near misses: a bare prefix, one character too many and a trailing blank show that the whole
  // name must match, with nothing trimmed.
  for (const char* name : {"", "ANSI_", "ANSI_12520", "ANSI_1252 ", "UTF-8", "ANSI_1200", "DOS864"}) {
    EXPECT_EQ(nullptr, find_code_page(name)) << '"' << name << '"';
  }
}

TEST(FindCodePage, AliasesShareOneTable) {
  const CodePage* ansi = find_code_page("ANSI_932");
  const CodePage* dos = find_code_page("DOS932");
  ASSERT_NE(nullptr, ansi);
  ASSERT_NE(nullptr, dos);
  // Equal pointers mean one shared table; the two entries still carry their own names.
  EXPECT_EQ(ansi->upper_half, dos->upper_half);
  EXPECT_EQ(find_code_page("BIG5")->upper_half, find_code_page("ANSI_950")->upper_half);
}

TEST(ByteFor, FindsEveryCharacterOfTheUpperHalfAtItsByte) {
  for (const char* name : {"ANSI_1252", "ANSI_1250", "ANSI_1251", "DOS437", "DOS866", "ISO8859-1"}) {
    const CodePage& page = *find_code_page(name);
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char16_t c = (*page.upper_half)[byte - 0x80];
      // byte_for answers -1 for this marker, so such a byte has no way back. Any other character
      // must stand only once in its table, or the later byte would fail here.
      if (c == kNoCharacter) continue;
      EXPECT_EQ(byte, byte_for(page, c)) << name << " byte " << byte;
    }
  }
}

TEST(ByteFor, AsciiIsItselfAndMissingCharactersAreMinusOne) {
  const CodePage& page = ansi_1252();
  EXPECT_EQ('A', byte_for(page, U'A'));
  EXPECT_EQ(0, byte_for(page, 0));
  EXPECT_EQ(0x80, byte_for(page, 0x20AC));  // Euro sign.
  EXPECT_EQ(0xE9, byte_for(page, 0x00E9));
  EXPECT_EQ(-1, byte_for(page, 0x0410));  // Cyrillic A.
  EXPECT_EQ(-1, byte_for(page, 0x0081));  // No character at byte 0x81.
  // The table holds this marker at byte 0x81, yet it must not be found as a character.
  EXPECT_EQ(-1, byte_for(page, kNoCharacter));
  // Above 0xFFFF, so no char16_t entry can equal it.
  EXPECT_EQ(-1, byte_for(page, 0x1F600));
}

}  // namespace
}  // namespace travo
