// Translation of the HEADER section body.
#ifndef TRAVO_SECTIONS_HEADER_FILTER_H_
#define TRAVO_SECTIONS_HEADER_FILTER_H_

#include "translation/translation.h"

namespace travo {

// Moves the header variables the target release lacks to the non-compatible
// file, drops the Z values of header points (except "$VIEWDIR") and copies
// the rest. Entered after the section name line; returns with the closing
// group 0 "ENDSEC" read and written to the CREATE file.
void translate_header(Translation& t);

}  // namespace travo

#endif  // TRAVO_SECTIONS_HEADER_FILTER_H_
