// Tests of the encoding of text for the CREATE file.
#include "translation/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace travo {
namespace {

// Checks the bytes that encode_text produces from code points, then the full path from stored
// bytes through drawing_encoding and translate_text. Most cases use a limit far above their
// length, so that only the choice of bytes is tested; cutting at the limit has a test of its own,
// which also checks the returned flag.
constexpr std::size_t kNoLimit = 1000;

// Drops the result of encode_text, so a text cut short would show only as a difference in the
// bytes.
std::string encoded(const std::vector<char32_t>& text, std::size_t max_length = kNoLimit) {
  std::string out;
  encode_text(text, max_length, out);
  return out;
}

TEST(EncodeText, SignsBecomePercentCodes) {
  struct Case {
    std::vector<char32_t> text;
    std::string_view bytes;
  };
  // A "%%d" already typed in the text passes through unchanged, so it comes out the same as a
  // degree sign.
  const Case cases[] = {
      {{'4', '5', 0x00B0}, "45%%d"},
      {{0x00B1, '0', '.', '5'}, "%%p0.5"},
      {{0x2300, '1', '2'}, "%%c12"},
      {{0x00D8, 'S', 'T', 'E', 'R'}, "\xD8STER"},  // The letter, not a diameter.
      {{0x2300, 0x00B1, 0x00B0}, "%%c%%p%%d"},
      {{'%', '%', 'd'}, "%%d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, encoded(c.text)) << c.bytes;
  }
}

TEST(EncodeText, Windows1252CharactersAsTheirBytesAndOthersAsQuestionMarks) {
  struct Case {
    char32_t c;
    std::string_view bytes;
  };
  // The euro sign takes byte 0x80, although the code point U+0080 is a control character and
  // becomes '?'.
  const Case cases[] = {
      {'A', "A"},
      {'~', "~"},
      {' ', " "},
      {0x00E9, "\xE9"},
      {0x00FF, "\xFF"},
      {0x00A0, "\xA0"},
      {0x20AC, "\x80"},
      {0x2019, "\x92"},
      {0x0178, "\x9F"},  // Euro, quote, Y
                         // diaeresis.
      {0x0410, "?"},
      {0x03A9, "?"},
      {0x4E2D, "?"},  // Cyrillic, Greek, Chinese.
      {0x1F600, "?"},
      {0xFFFD, "?"},
      {0x2302, "?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.bytes, encoded({c.c})) << std::hex << static_cast<unsigned>(c.c);
  }
}

TEST(EncodeText, ControlCharactersBecomeQuestionMarks) {
  for (char32_t c : {0x00, 0x09, 0x0A, 0x0D, 0x1A, 0x1F, 0x7F, 0x80, 0x81, 0x85, 0x9F}) {
    EXPECT_EQ("a?b", encoded({'a', c, 'b'})) << std::hex << static_cast<unsigned>(c);
  }
}

TEST(EncodeText, NoByteBelowBlankEverReachesTheOutput) {
  std::vector<char32_t> every;
  // Stops above the last code point that has a Windows-1252 byte and above the diameter sign, so
  // every kind of result occurs. The 12288 characters give 12294 bytes, three of them taking three
  // bytes each, well within the limit of 100000.
  for (char32_t c = 0; c < 0x3000; ++c) every.push_back(c);
  const std::string out = encoded(every, 100000);
  for (char byte : out) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would fail.
    ASSERT_GE(static_cast<unsigned char>(byte), 0x20);
    ASSERT_NE(0x7F, static_cast<unsigned char>(byte));
  }
}

TEST(EncodeText, CutsBeforeTheFirstCharacterThatDoesNotFitWhole) {
  struct Case {
    std::vector<char32_t> text;
    std::size_t max_length;
    std::string_view bytes;
    bool fit;
  };
  // The degree sign needs three bytes: after "90" it fits a limit of 5 (2 + 3), but at 4 it is
  // left out whole. Encoding stops there, so in the case with limit 3 the 'X' is not written
  // although one byte is still free.
  const Case cases[] = {
      {{'A', 'B', 'C'}, 3, "ABC", true},         {{'A', 'B', 'C'}, 2, "AB", false},
      {{'A', 'B', 'C'}, 0, "", false},           {{}, 0, "", true},
      {{'9', '0', 0x00B0}, 5, "90%%d", true},    {{'9', '0', 0x00B0}, 4, "90", false},  // Not "90%%".
      {{'9', '0', 0x00B0, 'X'}, 3, "90", false}, {{0x00E9, 0x00E9}, 1, "\xE9", false},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(c.fit, encode_text(c.text, c.max_length, out)) << c.bytes;
    EXPECT_EQ(c.bytes, out);
  }
}

TEST(EncodeText, ClearsTheOutputFirst) {
  std::string out = "left over";
  encode_text(std::vector<char32_t>{'N'}, kNoLimit, out);
  EXPECT_EQ("N", out);
}

TEST(TranslateText, DecodesAndEncodesInOneCall) {
  struct Case {
    const char* acadver;
    const char* dwgcodepage;
    std::string_view text;
    std::string_view bytes;
  };
  // The input is decoded first, so a sign gives the same code whether it came as UTF-8, a code
  // page byte or an escape: 0xF8 in DOS437 is U+00B0 and leaves as "%%d". A character that could
  // not be decoded arrives as 0xFFFD and leaves as '?'. Carriage return and line feed are replaced
  // separately, giving two question marks.
  const Case cases[] = {
      {"AC1021", "ANSI_1252", "45\xC2\xB0 \xC3\xA9t\xC3\xA9", "45%%d \xE9t\xE9"},
      {"AC1021", "ANSI_1252",
       "\xE2\x8C\x80"
       "20 \xC2\xB1"
       "0.1",
       "%%c20 %%p0.1"},
      {"AC1027", "ANSI_1252", "\xD0\x9F\xD0\xBB\xD0\xB0\xD0\xBD", "????"},  // Cyrillic.
      {"AC1027", "ANSI_1252", "bad \xFF byte", "bad ? byte"},
      {"AC1015", "ANSI_1252", "45\xB0 \xE9t\xE9", "45%%d \xE9t\xE9"},
      {"AC1015", "ANSI_1250", "\xF5r", "?r"},  // ő is not in Windows-1252.
      {"AC1015", "ANSI_1250",
       "\x8A"
       "koda",
       "\x8Akoda"},                                       // Š is in both.
      {"AC1015", "ANSI_1250", "\xE9t\xE9", "\xE9t\xE9"},  // é is in both.
      {"AC1015", "DOS437", "\xF8 \x82", "%%d \xE9"},      // Degree sign, é.
      {"AC1015", "ANSI_1252", "\\U+00B0\\U+2300\\U+00E9\\U+0416", "%%d%%c\xE9?"},
      {"AC1015", "ANSI_1252", "\\M+18140x", "?x"},
      {"AC1015", "ANSI_1252", "line\r\nbreak", "line??break"},
  };
  // Both buffers are shared by all cases, so anything left over from one would show up in the
  // next.
  std::vector<char32_t> code_points;
  std::string out;
  for (const Case& c : cases) {
    const DrawingEncoding encoding = drawing_encoding(c.acadver, c.dwgcodepage);
    EXPECT_TRUE(translate_text(c.text, encoding, kNoLimit, code_points, out)) << c.bytes;
    EXPECT_EQ(c.bytes, out) << c.acadver << " " << c.dwgcodepage;
  }
}

}  // namespace
}  // namespace travo
