// TOLERANCE written as TEXTs in boxes of LINEs.
#include "later/entity_tolerance.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "geometry/glyph_width.h"
#include "geometry/mtext_codes.h"
#include "later/curve_output.h"
#include "later/dimension_overrides.h"
#include "later/extrusion.h"
#include "later/mtext_text.h"
#include "translation/text_decoding.h"

namespace travo {
namespace {

// Draws a tolerance frame as boxes with text in them. convert_tolerance checks the entity, builds
// the Frame's axes and sizes, and fills work.contents and then work.plain, which write_rows splits
// into rows and compartments. Each compartment's right edge is the next one's left edge, so a row
// must be written from left to right. The compartments are views into work.plain, which therefore
// has to stay unchanged until the last row is out, while work.code_points and work.value are
// refilled on the way.
constexpr std::string_view kGdtFont = "{\\Fgdt;";
// Marks the end of a compartment in the plain text: U+E000, a character of
// private use that the code removal keeps as it is.
constexpr std::string_view kCompartmentBreak = "\xEE\x80\x80";

struct GdtSymbol {
  char letter;
  std::string_view text;
};

// The symbols of the GDT font, as the texts that stand for them.
constexpr GdtSymbol kGdtSymbols[] = {
    {'a', "ANG"}, {'b', "PERP"}, {'c', "FLAT"}, {'d', "PROF-S"}, {'e', "CIRC"}, {'f', "PAR"}, {'g', "CYL"},
    {'h', "RUN"}, {'i', "SYM"},  {'j', "POS"},  {'k', "PROF"},   {'l', "(L)"},  {'m', "(M)"}, {'n', "%%c"},
    {'p', "(P)"}, {'r', "CONC"}, {'s', "(S)"},  {'t', "T-RUN"},  {'u', "STR"},
};

// A letter without an entry, such as 'o' or 'q', gives "?", so the symbol still leaves a mark in
// its compartment.
std::string_view gdt_text(char letter) {
  for (const GdtSymbol& symbol : kGdtSymbols) {
    if (symbol.letter == letter) return symbol.text;
  }
  return "?";
}

// Where the text of one compartment starts and ends in the plain text.
struct Compartment {
  std::size_t begin;
  std::size_t end;
};

double text_width(std::string_view text, double height) {
  int units = 0;
  // Steps by the glyph's own byte count, so a character of several bytes is measured once.
  for (std::size_t at = 0; at < text.size();) {
    const Glyph glyph = glyph_at(text, at);
    units += glyph.width;
    at += glyph.bytes;
  }
  return units * kGlyphUnit * height;
}

// The frame's axes in the world: along its rows and across them, upwards.
struct Frame {
  Point3 origin;
  Point3 along;
  Point3 up;
  double height;
  double gap;
};

// u and v are distances in drawing units, which holds only once along and up have unit length.
Point3 frame_point(const Frame& frame, double u, double v) {
  return frame.origin + u * frame.along + v * frame.up;
}

void write_box(const EntityStyle& style, const Frame& frame, double left, double right, double top,
               LaterOutput& out) {
  const double bottom = top - (frame.height + 2 * frame.gap);
  // The first corner comes again at the end so that the chain closes: five points, four lines.
  const Point3 corners[5] = {frame_point(frame, left, top), frame_point(frame, right, top),
                             frame_point(frame, right, bottom), frame_point(frame, left, bottom),
                             frame_point(frame, left, top)};
  write_line_chain(style, corners, out);
}

void write_text(const ToleranceWork& work, const Frame& frame, const Point3& at, std::string_view value,
                double rotation, LaterOutput& out) {
  out.group(0, "TEXT");
  write_style(work.style, out);
  write_point(10, at, out);
  out.real(40, frame.height);
  out.group(1, value);
  // A TEXT without group 50 is read as unrotated, so a zero angle needs no group.
  if (rotation != 0) out.real(50, rotation);
}

// Writes one compartment's box and text; returns its right edge.
double write_compartment(std::string_view text, const Frame& frame, double left, double top, double rotation,
                         ToleranceWork& work, LaterOutput& out) {
  const double right = left + text_width(text, frame.height) + 2 * frame.gap;
  write_box(work.style, frame, left, right, top, out);
  // With height 0.18, gap 0.09 and top 0.18 the baseline is at -0.09 and the text reaches up to
  // 0.09, centred on the row.
  const double baseline = top - frame.gap - frame.height;
  text_value(text, work.code_points, work.value);
  write_text(work, frame, frame_point(frame, left + frame.gap, baseline), work.value, rotation, out);
  return right;
}

void write_rows(const Frame& frame, double rotation, ToleranceWork& work, LaterOutput& out) {
  const std::string_view plain = work.plain;
  const double row_height = frame.height + 2 * frame.gap;
  // Half a row up puts the middle of the first row at v = 0, the insertion point.
  double top = row_height / 2;
  std::size_t row_start = 0;
  while (row_start <= plain.size()) {
    std::size_t row_end = plain.find(kParagraphBreak, row_start);
    if (row_end == std::string_view::npos) row_end = plain.size();
    double left = 0;
    std::size_t at = row_start;
    while (at <= row_end) {
      std::size_t end = plain.find(kCompartmentBreak, at);
      // The search runs on past this row, so a mark found in a later row is cut back to this row's
      // end.
      if (end == std::string_view::npos || end > row_end) end = row_end;
      const std::string_view text = plain.substr(at, end - at);
      // A blank compartment gets no box and leaves `left` alone, so the next box joins the last
      // one drawn.
      if (text.find_first_not_of(' ') != std::string_view::npos) {
        left = write_compartment(text, frame, left, top, rotation, work, out);
      }
      // At the row's end one step takes `at` past row_end and ends the loop; otherwise the three
      // bytes of the mark are skipped.
      at = end + (end == row_end ? 1 : kCompartmentBreak.size());
    }
    // Done for a row without text too, which so keeps its height as an empty space.
    top -= row_height;
    row_start = row_end + 1;
  }
}

// The text of group 1 as UTF-8, every backslash standing for itself.
void tolerance_contents(const Group& text, const DrawingEncoding& encoding, ToleranceWork& work) {
  if (encoding.utf8) {
    work.contents.assign(text.value());
    return;
  }
  decode_characters(text.value(), encoding, work.code_points);
  work.contents.clear();
  for (char32_t c : work.code_points) append_utf8(c, work.contents);
}

}  // namespace

// Symbols and separators are replaced before the codes are stripped, because stripping the font
// change first would leave a bare letter, "j" in place of "POS".
void tolerance_plain_text(std::string_view text, std::string& plain) {
  std::string marked;
  for (std::size_t at = 0; at < text.size();) {
    // The font code is 7 characters long, so the letter is at 7, the brace at 8, and 9 are
    // consumed. The length test keeps the brace's index inside the text. A group holding more than
    // one letter does not match and goes on to strip_mtext_codes.
    if (text.compare(at, kGdtFont.size(), kGdtFont) == 0 && at + kGdtFont.size() + 1 < text.size() &&
        text[at + kGdtFont.size() + 1] == '}') {
      marked += gdt_text(text[at + kGdtFont.size()]);
      at += kGdtFont.size() + 2;
    } else if (text.compare(at, 3, "%%v") == 0 || text.compare(at, 3, "%%V") == 0) {
      marked += kCompartmentBreak;
      at += 3;
    } else {
      marked += text[at++];
    }
  }
  strip_mtext_codes(marked, plain);
}

bool convert_tolerance(const EntityRecord& entity, const EntityRecord& as_read,
                       const LaterConversionSettings& settings, ToleranceWork& work, LaterOutput& out) {
  if (entity.name() != "TOLERANCE") return false;
  const Group* text = entity.find(1);
  const DimensionVariables variables = dimension_variables(entity, settings.dimensions);
  // A scale of 0 counts as 1; multiplied in, it would make the height 0 and divert the frame.
  const double scale = variables.scale == 0 ? 1 : variables.scale;
  // Without groups 11 and 21 the rows run along +X.
  Frame frame{record_point(entity, 10),
              {entity.real(11, 1), entity.real(21, 0), 0},
              {},
              variables.text_height * scale,
              variables.gap * scale};
  const double run = std::hypot(frame.along.x, frame.along.y);
  // Tested before anything is written, so a diverted entity leaves nothing in the drawing. The
  // negated comparisons also catch NaN, and a run of 0 would spoil the division below.
  if (text == nullptr || z_extrusion_sign(record_extrusion(entity)) != 1 || !is_finite(frame.origin) ||
      !std::isfinite(run) || !(run > 0) || !(frame.height > 0) || !std::isfinite(frame.gap)) {
    out.divert_entity(as_read);
    return true;
  }
  frame.along = (1 / run) * frame.along;
  // A quarter turn to the left: direction (0, 2) gives along (0, 1) and up (-1, 0), so later rows
  // move towards +X.
  frame.up = {-frame.along.y, frame.along.x, 0};
  tolerance_contents(*text, settings.encoding, work);
  tolerance_plain_text(work.contents, work.plain);
  take_style(entity, work.style);
  const double rotation = normal_degrees(std::atan2(frame.along.y, frame.along.x) * 180 / std::numbers::pi);
  write_rows(frame, rotation, work, out);
  return true;
}

}  // namespace travo
