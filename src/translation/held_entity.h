// An entity that stays compatible, written into the CREATE file's buffer as
// it is read instead of through compatible_buffer.
#ifndef TRAVO_TRANSLATION_HELD_ENTITY_H_
#define TRAVO_TRANSLATION_HELD_ENTITY_H_

#include "translation/entity_filter.h"
#include "translation/translation.h"

namespace travo {

// filter_entity for an entity that is compatible when passed and can only
// stay so (no `reject` codes, not /UCS: see can_turn_noncompatible), whose
// text the CREATE file is to receive next. The text goes into the file's
// buffer as it is read, held there until the entity ends (see
// OutputChannel::hold_to), so that each byte is stored once, its line end
// made CR LF on the way; a stop on the way leaves it out of the file.
// Returns true when the text is written so. Returns false when it is left
// in compatible_buffer, as filter_entity leaves it, for the caller to
// write: where the text outgrows the file's buffer.
// Either way noncompatible_buffer is left empty, and the next entity's
// "  0" line in code_line.
bool write_compatible_entity(Translation& t, const GroupLists& lists, const UnlistedCodes& unlisted);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_HELD_ENTITY_H_
