// Tests of the decoding of drawing text: code pages, UTF-8 and escapes.
#include "translation/text_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo {
namespace {

// Checks decode_text, decode_characters and drawing_encoding against tables of literal inputs,
// comparing the whole vector of code points each time so that an extra or missing character fails
// too. Text passes through one small helper that decodes into a fresh vector, while the encoding
// is a fixed UTF-8 one, a code page looked up by name, or the result of drawing_encoding. The
// lookup reports an unknown name as a failed expectation and falls back to ANSI_1252, so the
// remaining cases still run with a page that is not null.
DrawingEncoding code_page_named(const char* name) {
  const CodePage* page = find_code_page(name);
  EXPECT_NE(nullptr, page) << name;
  return {false, page ? page : &ansi_1252()};
}

// The code page is filled in but must not influence UTF-8 text: a lone 0xFF is expected to give
// 0xFFFD here, where ANSI_1252 would give U+00FF.
const DrawingEncoding kUtf8 = {true, &ansi_1252()};

// Starts from an empty vector on each call, so it cannot show whether old contents are cleared;
// ClearsTheOutputFirst reuses one vector for that.
std::vector<char32_t> decoded(std::string_view text, const DrawingEncoding& encoding) {
  std::vector<char32_t> out;
  decode_text(text, encoding, out);
  return out;
}

// Expected values come from Python's codecs (bytes([b]).decode(codec), with
// 0xFFFD where the codec has no character for the byte).
TEST(DecodeText, SingleByteCodePagesAgreeWithPythonCodecs) {
  struct Byte {
    // Unsigned, because a value such as 0x80 in a braced initializer would be a narrowing error
    // where plain char is signed.
    unsigned char byte;
    char32_t code_point;
  };
  struct Case {
    const char* code_page;
    std::vector<Byte> bytes;
  };
  // clang-format off
  const Case cases[] = {
      {"ANSI_1252", {{0x80, 0x20AC}, {0x81, 0xFFFD}, {0x9F, 0x0178}, {0xA0, 0x00A0},
                     {0xA3, 0x00A3}, {0xB0, 0x00B0}, {0xBC, 0x00BC}, {0xCF, 0x00CF}, {0xFF, 0x00FF}}},
      {"ANSI_1250", {{0x80, 0x20AC}, {0x92, 0x2019}, {0x98, 0xFFFD}, {0x9F, 0x017A},
                     {0xA0, 0x00A0}, {0xD7, 0x00D7}, {0xEF, 0x010F}, {0xFF, 0x02D9}}},
      {"ANSI_1251", {{0x80, 0x0402}, {0x81, 0x0403}, {0x9F, 0x045F}, {0xA0, 0x00A0},
                     {0xAC, 0x00AC}, {0xBC, 0x0458}, {0xC1, 0x0411}, {0xFF, 0x044F}}},
      {"ANSI_1253", {{0x80, 0x20AC}, {0x8B, 0x2039}, {0x9F, 0xFFFD}, {0xA0, 0x00A0},
                     {0xAB, 0x00AB}, {0xCE, 0x039E}, {0xF3, 0x03C3}, {0xFF, 0xFFFD}}},
      {"ANSI_1254", {{0x80, 0x20AC}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC7, 0x00C7},
                     {0xD0, 0x011E}, {0xDD, 0x0130}, {0xFD, 0x0131}, {0xFF, 0x00FF}}},
      {"ANSI_1257", {{0x80, 0x20AC}, {0x86, 0x2020}, {0x96, 0x2013}, {0x9F, 0xFFFD},
                     {0xA0, 0x00A0}, {0xB1, 0x00B1}, {0xDE, 0x017D}, {0xFF, 0x02D9}}},
      {"DOS437", {{0x80, 0x00C7}, {0x9F, 0x0192}, {0xA0, 0x00E1}, {0xBA, 0x2551},
                  {0xDB, 0x2588}, {0xDD, 0x258C}, {0xFA, 0x00B7}, {0xFF, 0x00A0}}},
      {"DOS850", {{0x80, 0x00C7}, {0x95, 0x00F2}, {0x96, 0x00FB}, {0x9F, 0x0192},
                  {0xA0, 0x00E1}, {0xB7, 0x00C0}, {0xFF, 0x00A0}}},
      {"DOS852", {{0x80, 0x00C7}, {0x87, 0x00E7}, {0x8F, 0x0106}, {0x91, 0x0139},
                  {0x9F, 0x010D}, {0xA0, 0x00E1}, {0xC1, 0x2534}, {0xFF, 0x00A0}}},
      {"DOS866", {{0x80, 0x0410}, {0x89, 0x0419}, {0x9F, 0x042F}, {0xA0, 0x0430},
                  {0xCC, 0x2560}, {0xF0, 0x0401}, {0xF7, 0x045E}, {0xFF, 0x00A0}}},
      {"ISO8859-1", {{0x80, 0x0080}, {0x9F, 0x009F}, {0xA0, 0x00A0}, {0xB2, 0x00B2},
                     {0xD9, 0x00D9}, {0xE4, 0x00E4}, {0xE6, 0x00E6}, {0xFF, 0x00FF}}},
      {"ANSI_1255", {{0x80, 0x20AC}, {0x8E, 0xFFFD}, {0x9F, 0xFFFD}, {0xA0, 0x00A0},
                     {0xE0, 0x05D0}, {0xF2, 0x05E2}, {0xF6, 0x05E6}, {0xFF, 0xFFFD}}},
      {"ANSI_874", {{0x80, 0x20AC}, {0x9B, 0xFFFD}, {0x9D, 0xFFFD}, {0x9F, 0xFFFD},
                    {0xA0, 0x00A0}, {0xA6, 0x0E06}, {0xD7, 0x0E37}, {0xFF, 0xFFFD}}},
      {"ISO8859-5", {{0x80, 0x0080}, {0x9F, 0x009F}, {0xA0, 0x00A0}, {0xB6, 0x0416},
                     {0xDD, 0x043D}, {0xE6, 0x0446}, {0xF2, 0x0452}, {0xFF, 0x045F}}},
      {"MACINTOSH", {{0x80, 0x00C4}, {0x8C, 0x00E5}, {0x9F, 0x00FC}, {0xA0, 0x2020},
                     {0xA3, 0x00A3}, {0xE3, 0x201E}, {0xF5, 0x0131}, {0xFF, 0x02C7}}},
      {"DOS869", {{0x80, 0xFFFD}, {0x9B, 0x03AC}, {0x9F, 0x03AF}, {0xA0, 0x03CA},
                  {0xA4, 0x0391}, {0xAC, 0x0398}, {0xB3, 0x2502}, {0xFF, 0x00A0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const DrawingEncoding encoding = code_page_named(c.code_page);
    for (const Byte& b : c.bytes) {
      // Parentheses choose the constructor that takes a count and a character; braces would build
      // a string of two characters, the first with the value 1.
      const std::string text(1, static_cast<char>(b.byte));
      // The int cast in the message prints the byte as a number rather than as a raw character.
      EXPECT_EQ(std::vector<char32_t>{b.code_point}, decoded(text, encoding))
          << c.code_page << " byte " << int(b.byte);
    }
  }
}

// ANSI_932 stands for the double-byte pages, whose bytes below 0x80 must still decode one at a
// time. The "%%d" also shows that decoding leaves percent codes as plain characters.
TEST(DecodeText, AsciiIsTheSameInEveryEncoding) {
  const std::vector<char32_t> expected = {'W', 'a', 'l', 'l', ' ', '1', '%', '%', 'd'};
  for (const char* name : {"ANSI_1252", "DOS437", "ANSI_932", "ASCII"}) {
    EXPECT_EQ(expected, decoded("Wall 1%%d", code_page_named(name))) << name;
  }
  EXPECT_EQ(expected, decoded("Wall 1%%d", kUtf8));
}

// Expected values from Python: bytes.decode("utf-8", "replace").
TEST(DecodeText, Utf8WithOneReplacementForEachMaximalInvalidSequence) {
  struct Case {
    std::string_view bytes;
    std::vector<char32_t> code_points;
  };
  // A sequence that breaks off after a valid start is replaced as a whole, and the byte that broke
  // it is read afresh: E2 82 ( gives one replacement and then '('. In E0 80 AF the 80 may not
  // follow E0, so E0 is replaced alone and the two stray continuation bytes give one each, three
  // in all. The literal before "b" is split because a hex escape would otherwise take in the b as
  // another digit.
  const Case cases[] = {
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC3", {0xFFFD}},
      {"\xC3(", {0xFFFD, '('}},
      {"\xE2\x82", {0xFFFD}},
      {"\xE2\x82(", {0xFFFD, '('}},
      {"\xC0\xAF", {0xFFFD, 0xFFFD}},                          // Overlong '/'.
      {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},              // Overlong '/'.
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},              // Surrogate.
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // Above U+10FFFF.
      {"\xF5\x80", {0xFFFD, 0xFFFD}},
      {"\xFF", {0xFFFD}},
      {"\x80\x80", {0xFFFD, 0xFFFD}},
      {"a\xF0\x9F\x98"
       "b",
       {'a', 0xFFFD, 'b'}},
      {"\xF0\x9F(\x80", {0xFFFD, '(', 0xFFFD}},
  };
  for (const Case& c : cases) {
    // Many of these inputs are not valid UTF-8, so the message prints them in escaped form.
    EXPECT_EQ(c.code_points, decoded(c.bytes, kUtf8)) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(DecodeText, UnicodeEscapes) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> code_points;
  };
  // The pair D83D DE00 combines as 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. A high surrogate
  // followed by an escape that is not a low one must not swallow it, hence 0xFFFD and then 'A'. In
  // the last case the first backslash begins no escape and stands for itself, which leaves the
  // second free to begin "\U+0041". A malformed escape loses nothing: its backslash and all that
  // follows come out as written.
  const Case cases[] = {
      {"\\U+00B0", {0xB0}},
      {"45\\U+00b0", {'4', '5', 0xB0}},
      {"\\U+2300\\U+00B1", {0x2300, 0xB1}},
      {"\\U+00E9t\\U+00E9", {0xE9, 't', 0xE9}},
      {"\\U+D83D\\U+DE00", {0x1F600}},  // A surrogate pair.
      {"\\U+D83Dx", {0xFFFD, 'x'}},     // High surrogate alone.
      {"\\U+DE00", {0xFFFD}},           // Low surrogate alone.
      {"\\U+D83D\\U+0041", {0xFFFD, 'A'}},
      {"\\U+00G0", {'\\', 'U', '+', '0', '0', 'G', '0'}},  // Not hex: as written.
      {"\\U+00B", {'\\', 'U', '+', '0', '0', 'B'}},        // Too short.
      {"\\u+00B0", {'\\', 'u', '+', '0', '0', 'B', '0'}},  // Only a capital U.
      {"\\U00B0", {'\\', 'U', '0', '0', 'B', '0'}},
      {"\\U+-0B0", {'\\', 'U', '+', '-', '0', 'B', '0'}},
      {"a\\b", {'a', '\\', 'b'}},
      {"\\", {'\\'}},
      {"\\\\U+0041", {'\\', 'A'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code_points, decoded(c.text, code_page_named("ANSI_1252"))) << c.text;
    // The same expectations hold in UTF-8, since escapes are plain ASCII and are resolved
    // whichever encoding the drawing uses.
    EXPECT_EQ(c.code_points, decoded(c.text, kUtf8)) << c.text;
  }
}

TEST(DecodeText, MultibyteEscapesDecodeToTheReplacementCharacter) {
  struct Case {
    std::string_view text;
    std::vector<char32_t> code_points;
  };
  // The digit after the plus sign picks the code page and the next four are the character, so
  // "\M+18140" is page 1 and 8140. All eight characters together yield one replacement. With a
  // page digit outside 1 to 5, or fewer than four hex digits, the text stays as written.
  const Case cases[] = {
      {"\\M+18140", {0xFFFD}},
      {"a\\M+5B0A1b", {'a', 0xFFFD, 'b'}},
      {"\\M+3b0a1\\M+3B0A1", {0xFFFD, 0xFFFD}},
      {"\\M+6B0A1", {'\\', 'M', '+', '6', 'B', '0', 'A', '1'}},  // No such code page.
      {"\\M+0B0A1", {'\\', 'M', '+', '0', 'B', '0', 'A', '1'}},
      {"\\M+1B0A", {'\\', 'M', '+', '1', 'B', '0', 'A'}},  // Too short.
      {"\\M+1B0AZ", {'\\', 'M', '+', '1', 'B', '0', 'A', 'Z'}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code_points, decoded(c.text, code_page_named("ANSI_1252"))) << c.text;
  }
}

TEST(DecodeText, DoubleByteCodePagesTakeEachTwoByteCharacterAsOne) {
  struct Case {
    const char* code_page;
    std::string_view bytes;
    std::vector<char32_t> code_points;
  };
  // Pairing bytes has to come before looking for escapes: 0x83 takes the backslash (0x5C) as its
  // trail byte, so "U+0041" remains as ordinary text instead of becoming 'A'. A blank cannot be a
  // trail byte, so in "\x93 A" only the lead byte is replaced and the blank survives. A byte that
  // is a character by itself, such as 0xB1, still decodes through the table.
  const Case cases[] = {
      {"ANSI_932", "\x93\xFA\x96{", {0xFFFD, 0xFFFD}},                       // Japan, in Shift-JIS.
      {"ANSI_932", "\x83\\U+0041", {0xFFFD, 'U', '+', '0', '0', '4', '1'}},  // Trail byte '\'.
      {"ANSI_932", "\xB1", {0xFF71}},                                        // Half-width katakana.
      {"ANSI_932", "\x93", {0xFFFD}},                                        // Lead byte at the end.
      {"ANSI_932", "\x93 A", {0xFFFD, ' ', 'A'}},                            // No trail byte.
      {"ANSI_949",
       "\xB0\xA1"
       "A",
       {0xFFFD, 'A'}},
      {"ANSI_936", "\xD6\xD0", {0xFFFD}},
      {"BIG5", "\xA4\xA4", {0xFFFD}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code_points, decoded(c.bytes, code_page_named(c.code_page)))
        << c.code_page << " " << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(DecodeCharacters, EscapesStayAsTheyAreWritten) {
  struct Case {
    std::string_view text;
    DrawingEncoding encoding;
    std::vector<char32_t> code_points;
  };
  // Only the backslash handling differs from decode_text. Invalid UTF-8 is still replaced, and a
  // two-byte character is still taken as one before the backslash after it is read.
  const Case cases[] = {
      {"\\U+00B0", kUtf8, {'\\', 'U', '+', '0', '0', 'B', '0'}},
      {"\\M+18140", kUtf8, {'\\', 'M', '+', '1', '8', '1', '4', '0'}},
      {"\\P\xC3\xA9\xFF", kUtf8, {'\\', 'P', 0xE9, 0xFFFD}},
      {"\\P\xE9", code_page_named("ANSI_1252"), {'\\', 'P', 0xE9}},
      {"\x93\xFA\\~", code_page_named("ANSI_932"), {0xFFFD, '\\', '~'}},
  };
  for (const Case& c : cases) {
    // Begins with a stray character so that a call that appended instead of clearing would fail
    // every case.
    std::vector<char32_t> out = {'x'};
    decode_characters(c.text, c.encoding, out);
    EXPECT_EQ(c.code_points, out) << testing::PrintToString(std::string(c.text));
  }
}

TEST(DecodeText, ClearsTheOutputFirst) {
  std::vector<char32_t> out = {'x', 'y', 'z'};
  decode_text("A", kUtf8, out);
  EXPECT_EQ(std::vector<char32_t>{'A'}, out);
  // Empty text must clear as well; otherwise the 'A' of the previous call would remain.
  decode_text("", kUtf8, out);
  EXPECT_TRUE(out.empty());
}

TEST(DrawingEncoding, Utf8FromRelease2007On) {
  struct Case {
    const char* acadver;
    bool utf8;
  };
  // Case and surrounding blanks do not matter, but the rest must be exactly "AC" and digits: a
  // trailing letter, a minus sign or a missing prefix all count as a release before UTF-8. AC1018
  // and AC1021 are the values on either side of the boundary.
  const Case cases[] = {{"AC1021", true},  {"AC1024", true},   {"AC1027", true},   {"AC1032", true},
                        {"ac1021", true},  {" AC1021 ", true}, {"AC1018", false},  {"AC1015", false},
                        {"AC1009", false}, {"AC1006", false},  {"AC2.10", false},  {"", false},
                        {"AC", false},     {"1021", false},    {"AC1021X", false}, {"AC-1021", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.utf8, drawing_encoding(c.acadver, "ANSI_1252").utf8) << '"' << c.acadver << '"';
  }
}

TEST(DrawingEncoding, CodePageFromDwgcodepageOrAnsi1252) {
  struct Case {
    const char* dwgcodepage;
    const char* code_page;
  };
  // Names match without regard to case or surrounding blanks. An absent name and one that is not
  // known both end at ANSI_1252, so there is a code page in every case.
  const Case cases[] = {{"ANSI_1250", "ANSI_1250"}, {"ansi_1251", "ANSI_1251"}, {"DOS437", "DOS437"},
                        {" dos850 ", "DOS850"},     {"", "ANSI_1252"},          {"ANSI_1200", "ANSI_1252"},
                        {"KLINGON", "ANSI_1252"}};
  for (const Case& c : cases) {
    // AC1015 comes before the change to UTF-8, so the code page named here is the one that decodes
    // the text.
    const DrawingEncoding encoding = drawing_encoding("AC1015", c.dwgcodepage);
    EXPECT_FALSE(encoding.utf8);
    EXPECT_EQ(c.code_page, encoding.code_page->name) << '"' << c.dwgcodepage << '"';
  }
}

TEST(DrawingEncoding, SameTextReadsDifferentlyBeforeAndAfterRelease2007) {
  const std::string_view text = "\xC3\xA9";  // é in UTF-8; "Ã©" in Windows-1252.
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces. The empty $DWGCODEPAGE selects ANSI_1252, which reads the two bytes as two characters.
  EXPECT_EQ((std::vector<char32_t>{0xC3, 0xA9}), decoded(text, drawing_encoding("AC1018", "")));
  // From AC1021 on the named code page is passed over, and the same two bytes form one character.
  EXPECT_EQ((std::vector<char32_t>{0xE9}), decoded(text, drawing_encoding("AC1021", "ANSI_1252")));
}

}  // namespace
}  // namespace travo
