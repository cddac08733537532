// Translation of a run of entities, one at a time, by the rule of each
// entity type.
#ifndef TRAVO_SECTIONS_ENTITY_DISPATCHER_H_
#define TRAVO_SECTIONS_ENTITY_DISPATCHER_H_

#include <atomic>
#include <cstdint>

#include "translation/translation.h"

namespace travo {

// A run of entities and what it carries from one entity to the next.
struct EntityRun {
  bool in_block = false;
  // The polyline being read was moved to the non-compatible file, so its
  // vertices and SEQEND follow it there.
  bool polyline_rejected = false;
  // A run that translates a stretch of the section ends at the first entity
  // start (see chunk_boundary.h) whose "  0" line ends after `stop_after`;
  // or at such a start once `cancelled` is set.
  std::uint64_t stop_after = UINT64_MAX;
  const std::atomic<bool>* cancelled = nullptr;
};

// Where a run of entities ended.
enum class EntityRunEnd {
  kSectionEnd,  // code_line and value_line hold the section's closing group
  kBlockEnd,    // as translate_block_body returns
  kStopPoint,   // code_line holds the "  0" line of the next entity
};

// Translates entities from the "  0" line in code_line on (or, in a block,
// from any code line) until the run ends.
EntityRunEnd translate_entity_run(Translation& t, EntityRun& run);

// Translates the rest of the ENTITIES section body from the code line in
// code_line, and copies its closing group 0 "ENDSEC" to the CREATE file.
void translate_entities(Translation& t);

// Translates a block body (entered with its first "  0" line in code_line)
// and returns at the block's end, with the "  0" line in code_line and
// "ENDBLK" (or, in a block that lacks its ENDBLK, the section's "ENDSEC") in
// value_line.
void translate_block_body(Translation& t);

// Copies the section's closing group, read by the run, to the CREATE file.
void write_section_end(Translation& t);

}  // namespace travo

#endif  // TRAVO_SECTIONS_ENTITY_DISPATCHER_H_
