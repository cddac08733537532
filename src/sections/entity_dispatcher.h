// Translation of a run of entities, one at a time, by the rule of each
// entity type.
#ifndef TRAVO_SECTIONS_ENTITY_DISPATCHER_H_
#define TRAVO_SECTIONS_ENTITY_DISPATCHER_H_

namespace travo {

// What a handler leaves for the dispatcher to write.
enum HandlerResult {
  kWriteNoncompatible = 0,  // noncompatible_buffer to the non-compatible file
  kWriteCompatible = 1,     // compatible_buffer to the CREATE file
  kWriteNothing = 2,        // the handler wrote everything itself
};

// With `in_block` false: translates the ENTITIES section body (entered with
// the section name in code_line) and returns after copying its closing
// group 0 "ENDSEC" to the CREATE file. With `in_block` true: translates a
// block body (entered with its first "  0" line in code_line) and returns at
// the block's end, with the "  0" line in code_line and "ENDBLK" (or, in a
// block that lacks its ENDBLK, the section's "ENDSEC") in value_line.
void translate_entities(bool in_block);

}  // namespace travo

#endif  // TRAVO_SECTIONS_ENTITY_DISPATCHER_H_
