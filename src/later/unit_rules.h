// What the walk over a later-release drawing makes of each unit: a header
// variable, a table and its entries, a block, an entity.
#ifndef TRAVO_LATER_UNIT_RULES_H_
#define TRAVO_LATER_UNIT_RULES_H_

#include <string_view>

#include "later/drawing_names.h"
#include "later/entity_record.h"

namespace travo {

// The tables that a Release 10 drawing has, which the walk passes on for
// the translation to keep or remove; every other table is taken out whole.
enum class TableKind { kOther, kLtype, kLayer, kStyle, kView, kUcs, kVport, kDwgmgr };
TableKind table_kind(std::string_view name);

// Sets `copy` to the groups of `record`.
void copy_record(const EntityRecord& record, EntityRecord& copy);

// The Release 10 form of a header variable (9 group first) in `cleaned`:
// its later groups removed and its names mapped, $ACADVER given as a
// Release 10 drawing holds it. Returns false when the variable is one that
// Release 10 lacks, or left with no value: it is taken out whole.
bool clean_header_variable(const EntityRecord& variable, EntityRecord& cleaned, DrawingNames& names);

// The Release 10 form of the TABLE group of a table the walk passes on.
void clean_table_head(const EntityRecord& head, EntityRecord& cleaned);

// The Release 10 form of an entry of a table of `kind`. Returns false for
// an entry taken out whole: the ByBlock and ByLayer linetypes, which
// Release 9 names in entities but does not hold in its LTYPE table.
bool clean_table_entry(TableKind kind, const EntityRecord& entry, EntityRecord& cleaned, DrawingNames& names);

// The Release 10 form of a BLOCK or ENDBLK group of a block kept.
void clean_block_marker(const EntityRecord& marker, EntityRecord& cleaned, DrawingNames& names);

// True for the entity types that Release 9 has, matched exactly.
bool is_release9_entity(std::string_view name);

// True for an entity that is not part of the drawing's picture in model
// space: in paper space (67 = 1) or invisible (60 = 1).
bool is_out_of_picture(const EntityRecord& entity);

// The Release 10 form of an entity of a type Release 9 has: later groups
// removed, names mapped, texts in the CREATE file's code page.
void clean_release9_entity(const EntityRecord& entity, EntityRecord& cleaned, DrawingNames& names);

// Maps the layer, linetype and text style names of `entity`, of another
// type, in place, for the conversions to rebuild, every other group left
// as read: each name changed keeps its value as read in the record
// (EntityRecord::change_keeping_as_read), so that the entity diverted
// reaches the non-compatible file as read. The names are looked up
// layers first, then linetypes, then text styles.
void map_entity_names(EntityRecord& entity, DrawingNames& names);

}  // namespace travo

#endif  // TRAVO_LATER_UNIT_RULES_H_
