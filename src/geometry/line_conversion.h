// Conversion of a LINE into a plane LINE at an elevation, or a 3DLINE.
#ifndef TRAVO_GEOMETRY_LINE_CONVERSION_H_
#define TRAVO_GEOMETRY_LINE_CONVERSION_H_

#include "translation/handler_result.h"
#include "translation/tables.h"
#include "translation/translation.h"

namespace travo {

// Reads the LINE whose "  0" and name lines are in code_line and value_line.
// A compatible LINE is written to the CREATE file as a LINE at the elevation
// of its equal Z values (with its thickness), or as a 3DLINE when they
// differ; its other groups are left in compatible_buffer for the caller to
// write behind it. Returns kWriteCompatible, or kWriteNoncompatible (nothing
// written, its text as read in noncompatible_buffer) when the LINE is not
// compatible; a LINE that can only be compatible (see
// can_turn_noncompatible) does not gather that text. Leaves the next
// entity's "  0" line in code_line.
HandlerResult translate_line(Translation& t, const CodeList& reject_codes, const CodeList& drop_codes);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_LINE_CONVERSION_H_
