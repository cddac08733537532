// Tests of the character width estimate that MTEXT line breaking uses.
#include "geometry/glyph_width.h"

#include <gtest/gtest.h>

#include <string_view>

namespace travo {
namespace {

struct GlyphCase {
  std::string_view text;
  std::size_t bytes;
  int width;
  bool breakable;
};

TEST(GlyphWidth, CharactersAndSpecialSequences) {
  const GlyphCase cases[] = {
      {"a", 1, kAverageGlyph, false},
      {"8", 1, kAverageGlyph, false},
      {"i", 1, kNarrowGlyph, false},
      {".", 1, kNarrowGlyph, false},
      {" ", 1, kNarrowGlyph, true},
      {"\xC2\xA0", 2, kNarrowGlyph, false},
      {"M", 1, kWideGlyph, false},
      {"w", 1, kWideGlyph, false},
      {"\xC3\xA9", 2, kAverageGlyph, false},
      {"\xE4\xB8\xAD", 3, kFullWidthGlyph, false},
      {"\xEA\xB0\x80", 3, kFullWidthGlyph, false},
      {"\xF0\x9F\x98\x80", 4, kAverageGlyph, false},
      {"%%d", 3, kAverageGlyph, false},
      {"%%C", 3, kAverageGlyph, false},
      {"%%%", 3, kWideGlyph, false},
      {"%%u", 3, 0, false},
      {"%%O", 3, 0, false},
      {"%%176", 5, kAverageGlyph, false},
      {"%%17", 1, kWideGlyph, false},
      {"%%x", 1, kWideGlyph, false},
      {"%", 1, kWideGlyph, false},
      {"\xFF", 1, kAverageGlyph, false},
      {"\xA9", 1, kAverageGlyph, false},
      {"\xE4\xB8", 1, kAverageGlyph, false},
      {"\xE4 ", 1, kAverageGlyph, false},
  };
  for (const GlyphCase& c : cases) {
    Glyph glyph = glyph_at(c.text, 0);
    EXPECT_EQ(c.bytes, glyph.bytes) << c.text;
    EXPECT_EQ(c.width, glyph.width) << c.text;
    EXPECT_EQ(c.breakable, glyph.breakable) << c.text;
  }
}

// The inline lookup of an ASCII byte gives what decoding it gives, for
// every byte below 0x80, followed by another character or not.
TEST(GlyphWidth, AsciiLookupAgreesWithDecoding) {
  for (int byte = 0; byte < 0x80; ++byte) {
    const char text[] = {static_cast<char>(byte), 'x'};
    for (std::size_t size : {1, 2}) {
      const std::string_view view(text, size);
      const Glyph looked_up = glyph_at(view, 0), decoded = decoded_glyph_at(view, 0);
      EXPECT_EQ(decoded.bytes, looked_up.bytes) << byte;
      EXPECT_EQ(decoded.width, looked_up.width) << byte;
      EXPECT_EQ(decoded.breakable, looked_up.breakable) << byte;
    }
  }
}

TEST(GlyphWidth, ReadsFromTheGivenByte) {
  EXPECT_EQ(kWideGlyph, glyph_at("aM", 1).width);
  EXPECT_EQ(3u, glyph_at("x%%d", 1).bytes);
  // A cut-off sequence at the end measures as one byte, never more.
  std::string_view cut = std::string_view("ab\xE4\xB8\xAD", 4);
  EXPECT_EQ(1u, glyph_at(cut, 2).bytes);
}

}  // namespace
}  // namespace travo
