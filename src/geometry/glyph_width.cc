// The character width estimate used to break MTEXT lines.
#include "geometry/glyph_width.h"

#include <cstdint>

namespace travo {
namespace {

// Code point ranges drawn full width: Hangul Jamo, CJK radicals to Yi,
// Hangul syllables, CJK compatibility ideographs, CJK compatibility forms,
// full-width forms and signs, and the supplementary ideographic planes.
struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};
constexpr CodeRange kFullWidthRanges[] = {
    {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
};

constexpr std::uint32_t kNoBreakSpaceCode = 0xA0;

// Letters after %% that draw a symbol: degree, plus-minus and diameter.
constexpr std::string_view kPercentSymbols = "dDpPcC";
// Letters after %% that switch overscore or underscore.
constexpr std::string_view kPercentSwitches = "oOuU";

bool is_continuation(std::string_view text, std::size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Decodes the UTF-8 sequence at `at` into `code_point`; returns its length,
// or 0 when the bytes there are no valid sequence.
std::size_t decode_utf8(std::string_view text, std::size_t at, std::uint32_t& code_point) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead < 0x80   ? 1
                       : lead < 0xC2 ? 0
                       : lead < 0xE0 ? 2
                       : lead < 0xF0 ? 3
                       : lead < 0xF5 ? 4
                                     : 0;
  if (length == 0) return 0;
  code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(text, at + i)) return 0;
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  }
  return length;
}

int code_point_width(std::uint32_t code_point) {
  if (code_point < 0x80) {
    char c = static_cast<char>(code_point);
    if (kNarrowChars.find(c) != std::string_view::npos) return kNarrowGlyph;
    if (kWideChars.find(c) != std::string_view::npos) return kWideGlyph;
    return kAverageGlyph;
  }
  if (code_point == kNoBreakSpaceCode) return kNarrowGlyph;
  for (const CodeRange& range : kFullWidthRanges) {
    if (code_point >= range.first && code_point <= range.last) return kFullWidthGlyph;
  }
  return kAverageGlyph;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The special character that "%%" at `at` begins, or bytes 0 when it begins none.
Glyph percent_glyph(std::string_view text, std::size_t at) {
  std::string_view rest = text.substr(at);
  if (rest.size() < 3 || rest[0] != '%' || rest[1] != '%') return {0, 0, false};
  if (kPercentSymbols.find(rest[2]) != std::string_view::npos) return {3, kAverageGlyph, false};
  if (kPercentSwitches.find(rest[2]) != std::string_view::npos) return {3, 0, false};
  if (rest[2] == '%') return {3, kWideGlyph, false};
  if (rest.size() >= 5 && is_digit(rest[2]) && is_digit(rest[3]) && is_digit(rest[4])) {
    return {5, kAverageGlyph, false};
  }
  return {0, 0, false};
}

}  // namespace

Glyph decoded_glyph_at(std::string_view text, std::size_t at) {
  Glyph special = percent_glyph(text, at);
  if (special.bytes != 0) return special;
  std::uint32_t code_point = 0;
  std::size_t length = decode_utf8(text, at, code_point);
  if (length == 0) return {1, kAverageGlyph, false};
  return {length, code_point_width(code_point), code_point == ' '};
}

}  // namespace travo
