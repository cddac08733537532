// Translation of the TABLES section body.
#ifndef TRAVO_SECTIONS_TABLES_FILTER_H_
#define TRAVO_SECTIONS_TABLES_FILTER_H_

#include "translation/translation.h"

namespace travo {

// Moves the tables the target release lacks (VPORT, UCS, VIEW, DWGMGR) whole
// to the non-compatible file and copies everything else. The section's
// group-0 code lines reach the non-compatible file one group early, so the
// caller closes that file's frame with "ENDSEC" alone. Returns with the
// "ENDSEC" line in code_line, written to the CREATE file.
void translate_tables(Translation& t);

}  // namespace travo

#endif  // TRAVO_SECTIONS_TABLES_FILTER_H_
