// TOLERANCE (a feature control frame), which Release 9 does not have, as
// TEXTs in boxes of LINEs.
#ifndef TRAVO_LATER_ENTITY_TOLERANCE_H_
#define TRAVO_LATER_ENTITY_TOLERANCE_H_

#include <string>
#include <vector>

#include "later/conversion_settings.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// Working storage of convert_tolerance, kept by the caller and reused from
// one TOLERANCE to the next.
struct ToleranceWork {
  EntityStyle style;
  std::vector<char32_t> code_points;
  std::string contents;
  std::string plain;
  std::string value;
};

// Writes the plain text of the tolerance string `text` (group 1, as UTF-8)
// into `plain` (cleared first): rows apart at "^J" (as kParagraphBreak),
// compartments apart at "%%v" (as U+E000, which no tolerance holds). The symbols of the GDT font
// ({\Fgdt;n}) become texts a Release 9 font draws: n (diameter) "%%c",
// m, l, s, p (material conditions, projected zone) "(M)", "(L)", "(S)",
// "(P)", and the geometric characteristics by name ("POS" for position,
// "FLAT" for flatness, ...). Every other code is removed.
void tolerance_plain_text(std::string_view text, std::string& plain);

// Returns false, writing nothing, for an entity that is not a TOLERANCE.
// Otherwise takes it and returns true. A frame in a plane parallel to X/Y
// seen from above (extrusion +Z) is written, with its layer, linetype and
// colour: each row one text height plus two gaps high, the first row's
// left middle on the insertion point 10, rows downwards across the
// direction 11/21; each compartment that has text a box of LINEs as wide
// as the text's estimated width (glyph_width.h) plus two gaps, its text a
// TEXT one gap in from its left, centred across the row. The text height
// and gap are DIMTXT and DIMGAP times DIMSCALE, the tolerance's own
// overrides first, else those of the drawing. A tolerance without text,
// seen from below or in another plane, or whose point or direction is not
// finite, is moved whole (`as_read`) to the non-compatible file.
bool convert_tolerance(const EntityRecord& entity, const EntityRecord& as_read,
                       const LaterConversionSettings& settings, ToleranceWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_TOLERANCE_H_
