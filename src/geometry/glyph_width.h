// Estimated widths of the characters of plain text, for breaking MTEXT lines.
#ifndef TRAVO_GEOMETRY_GLYPH_WIDTH_H_
#define TRAVO_GEOMETRY_GLYPH_WIDTH_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace travo {

// Widths are counted in tenths of the text height at width factor 1; a
// character of a typical proportional font is taken as 0.6 of the height:
constexpr int kNarrowGlyph = 3;      // space, no-break space, i j l I f t r . , : ; ' " ! | ( ) [ ] `
constexpr int kAverageGlyph = 6;     // every other character
constexpr int kWideGlyph = 9;        // M W m w @ %
constexpr int kFullWidthGlyph = 10;  // CJK ideographs, kana, Hangul and full-width forms
constexpr double kGlyphUnit = 0.1;   // height units in one width unit

// One character of plain text as it is drawn.
struct Glyph {
  std::size_t bytes;  // bytes it spans in the text, at least 1
  int width;          // in tenths of the height
  bool breakable;     // a space, where a line may break
};

// The ASCII characters drawn narrow and wide; every other is average.
constexpr std::string_view kNarrowChars = " ijlIftr.,:;'\"!|()[]`";
constexpr std::string_view kWideChars = "MWmw@%";

// The width of each ASCII character, from the lists above.
constexpr std::array<int, 128> kAsciiGlyphWidths = [] {
  std::array<int, 128> widths{};
  widths.fill(kAverageGlyph);
  for (char c : kWideChars) widths[static_cast<unsigned char>(c)] = kWideGlyph;
  for (char c : kNarrowChars) widths[static_cast<unsigned char>(c)] = kNarrowGlyph;
  return widths;
}();

// glyph_at for any character, by decoding it: the plain path, and the one
// taken for every byte but plain ASCII other than '%'.
Glyph decoded_glyph_at(std::string_view text, std::size_t at);

// The character that begins at byte `at` (< text.size()) of UTF-8 `text`. A
// byte that begins no valid sequence is one average character. %%d, %%p, %%c
// (any case) and %%nnn each draw one average character and %%% a '%'; %%o
// and %%u (overscore and underscore switches) draw nothing. An ASCII byte
// other than '%' is one character of its kAsciiGlyphWidths width, looked up
// inline; any other byte is decoded.
inline Glyph glyph_at(std::string_view text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80 && lead != '%') return {1, kAsciiGlyphWidths[lead], lead == ' '};
  return decoded_glyph_at(text, at);
}

}  // namespace travo

#endif  // TRAVO_GEOMETRY_GLYPH_WIDTH_H_
