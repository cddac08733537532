// MTEXT, which Release 9 does not have, written as one TEXT for each line.
#ifndef TRAVO_LATER_ENTITY_MTEXT_H_
#define TRAVO_LATER_ENTITY_MTEXT_H_

#include <string>
#include <vector>

#include "geometry/mtext_layout.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/text_styles.h"
#include "translation/text_decoding.h"

namespace travo {

// What converting an MTEXT needs to know of the drawing.
struct MtextSettings {
  // How the entity's text groups (1 and 3) are stored.
  DrawingEncoding encoding;
  // The width factors of the drawing's text styles; nullptr counts every
  // style's factor as 1.
  const TextStyleWidths* styles = nullptr;
};

// Working storage of convert_mtext, kept by the caller and reused from one
// MTEXT to the next.
struct MtextWork {
  std::vector<char32_t> code_points;
  std::string contents;
  std::string plain;
  std::string line_text;
  std::string value;
  std::vector<TextLine> lines;
};

// Returns false, writing nothing, when `entity` is not an MTEXT. Otherwise
// takes the MTEXT and returns true:
// - written as TEXT entities, one for each line with text (lay_out_mtext:
//   breaks at \P and before the word that passes the reference width 41,
//   formatting codes removed), each in Release 10 form: 0 TEXT, 8, the 6
//   and 62 the MTEXT has, 10/20/30, 40 (the MTEXT's height), 1 (Windows-1252,
//   at most kMaxTextValue bytes), 50 in degrees when not 0, 7 when not
//   STANDARD, and 72 with 11/21/31 when not left-justified. The text's
//   direction is group 11/21 (a world vector) or else the rotation 50, read
//   in degrees, as the programs that write it mean it; the insertion point
//   10/20/30 is a world point, and its Z the elevation of every line;
// - an MTEXT seen from below (extrusion -Z) is drawn mirrored, which TEXT
//   cannot be: each line becomes the readable TEXT that covers the same
//   place, turned half a turn with left and right justification swapped;
// - moved whole to the non-compatible file when its extrusion is neither
//   +Z nor -Z, or its insertion point or height (not positive) cannot be
//   drawn.
// An MTEXT without text writes nothing.
bool convert_mtext(const EntityRecord& entity, const MtextSettings& settings, MtextWork& work,
                   LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MTEXT_H_
