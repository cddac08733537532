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
  // The entity as the drawing holds it, which goes to the non-compatible
  // file when the MTEXT is moved there whole; nullptr: the entity given.
  const EntityRecord* as_read = nullptr;
};

// Working storage of convert_mtext, kept by the caller and reused from one
// MTEXT to the next.
struct MtextWork {
  EntityRecord head;  // the groups before an embedded object (101)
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
//   and 62 the MTEXT has, 10/20/30, 40 (the MTEXT's height), 1
//   (Windows-1252, at most kMaxTextValue bytes, a line of the reader), 50
//   in degrees when not 0, 7 when not STANDARD, 71 when mirrored, and 72
//   with 11/21/31 when not left-justified. The text's direction is group
//   11/21 (a world vector) or else the rotation 50, read in degrees, as the
//   programs that write it mean it; the insertion point 10/20/30 is a world
//   point, and its Z the elevation of every line. The groups after an
//   embedded object (101), which repeat some of these codes, are not read;
// - an MTEXT seen from below (extrusion -Z) is drawn mirrored about its
//   baselines, its rotation turning about -Z from the object X axis, world
//   -X (180 - rotation in world terms): its lines stack the other way
//   across the baselines, each written upside down (71 = kTextUpsideDown)
//   as the texts of extrusion -Z are;
// - moved whole to the non-compatible file when its extrusion is neither
//   +Z nor -Z, its insertion point or height (not positive) cannot be
//   drawn, or it has no text to draw.
bool convert_mtext(const EntityRecord& entity, const MtextSettings& settings, MtextWork& work,
                   LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MTEXT_H_
