// TEXT, ATTDEF and ATTRIB in Release 9 terms: the vertical alignment of
// later releases folded into the points, and an extrusion along -Z written
// as the same text in world coordinates.
#ifndef TRAVO_LATER_ENTITY_TEXT_H_
#define TRAVO_LATER_ENTITY_TEXT_H_

#include "later/entity_record.h"
#include "later/later_output.h"

namespace travo {

// TEXT generation flag (71) of text mirrored in Y (upside down).
constexpr long kTextUpsideDown = 4;

// When `entity` is a TEXT, ATTDEF or ATTRIB with a vertical alignment
// (73 of TEXT, 74 of the others) or an extrusion along -Z, writes it
// without them and returns true; otherwise (extrusion +Z or absent and no
// vertical alignment, any other extrusion, another type) writes nothing
// and returns false.
//
// The vertical alignment moves the points within the text's plane
// (fold_vertical_alignment). Under -Z the object X axis is world -X: the
// points' X and Z change sign, and the text is drawn turned to 180 -
// rotation and upside down (71 bit 4), which is the text of the drawing
// mirrored, letter for letter, about its own baseline direction. The
// rotation 180 - rotation with the text backward (71 bit 2) would turn the
// whole text by a half turn about its point instead; the backward text at
// -rotation would be right for text placed by one point but not for text
// aligned or fitted between two.
bool convert_text(const EntityRecord& entity, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_TEXT_H_
