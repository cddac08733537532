// Lines of plain MTEXT text and where each stands as a Release 9 TEXT.
#ifndef TRAVO_GEOMETRY_MTEXT_LAYOUT_H_
#define TRAVO_GEOMETRY_MTEXT_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

#include "geometry/text_alignment.h"

namespace travo {

// Attachment points of MTEXT group 71.
constexpr int kAttachTopLeft = 1;
constexpr int kAttachBottomRight = 9;

// Baseline-to-baseline distance of lines at spacing factor 1, in text heights.
constexpr double kLinePitch = 5.0 / 3.0;

// What places an MTEXT entity, as its groups give it.
struct MtextFrame {
  double insertion_x = 0.0;         // group 10
  double insertion_y = 0.0;         // group 20
  double height = 1.0;              // group 40, the nominal text height
  double reference_width = 0.0;     // group 41; 0 or less: lines break only where the text says
  int attachment = kAttachTopLeft;  // group 71, 1 to 9; other values count as top left
  double line_spacing = 1.0;        // group 44; 0 or less counts as 1
  bool has_direction = false;       // group 11 was given
  double direction_x = 1.0;         // group 11, the text's X axis; a zero vector counts as not given
  double direction_y = 0.0;         // group 21
  double rotation = 0.0;            // group 50 in radians, used without a direction
  double width_factor = 1.0;        // group 41 of the text's style; 0 or less counts as 1
};

// One line of an MTEXT as a TEXT entity.
struct TextLine {
  std::string_view text;  // in the `line_text` passed to lay_out_mtext
  int row;                // 0 for the first line of the MTEXT, blank lines counted
  TextPoints points;      // groups 10 and 11
  int justification;      // group 72: kJustifyLeft, kJustifyCentre or kJustifyRight
  double rotation;        // group 50, degrees from 0 up to 360
  double height;          // group 40
  double width;           // the estimated width the line is drawn with
};

// Clears `line_text` and `lines` and fills them with the lines of `plain`
// (text from strip_mtext_codes) placed by `frame`; `lines[i].text` views
// `line_text`, valid until it next changes. Only lines with text are listed;
// blank lines still take their row.
//
// Lines end at every kParagraphBreak and, when the frame has a reference
// width, before the word that would carry a line past it. A line's width is
// the sum of its characters' estimated widths (glyph_width.h: tenths of the
// height times the style's width factor). Lines break only at spaces: a word
// wider than the reference width stands on a line of its own, unbroken. The
// spaces at a break and at the end of a paragraph are dropped; spaces that
// begin a paragraph are kept. No-break spaces are written as spaces, and
// dropped at the end of a line as spaces are.
//
// Baselines lie kLinePitch times the height times the spacing factor apart,
// across the text's direction (group 11, else the rotation). The attachment's
// column gives the justification, left, centre or right on the insertion
// point; its row the baselines: top puts the first baseline one height below
// the insertion point, bottom the last baseline on it, and middle centres on
// it the block from the first line's top (one height above its baseline) to
// the last baseline. Descenders are not counted. The alignment point is that
// point of the line; the insertion point is the start of the line as its
// estimated width puts it, the alignment point for left-justified lines.
void lay_out_mtext(const MtextFrame& frame, std::string_view plain, std::string& line_text,
                   std::vector<TextLine>& lines);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_MTEXT_LAYOUT_H_
