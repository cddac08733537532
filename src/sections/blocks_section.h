// Translation of the BLOCKS section body.
#ifndef TRAVO_SECTIONS_BLOCKS_SECTION_H_
#define TRAVO_SECTIONS_BLOCKS_SECTION_H_

#include "translation/translation.h"

namespace travo {

// Translates one block definition after another: BLOCK and ENDBLK filtered
// and always written to the CREATE file, the body through the entity
// dispatcher. Entered after the section name line; returns after copying the
// closing "  0" and "ENDSEC" lines to the CREATE file.
void translate_blocks(Translation& t);

}  // namespace travo

#endif  // TRAVO_SECTIONS_BLOCKS_SECTION_H_
