// A stretch of the ENTITIES section translated on its own, by a thread that
// works ahead of the run.
#ifndef TRAVO_SECTIONS_ENTITY_CHUNK_H_
#define TRAVO_SECTIONS_ENTITY_CHUNK_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stream/input_source.h"

namespace travo {

// A chunk starts just after the "  0" line of an entity (in binary input:
// just after its group-0 code byte) and ends just after the "  0" line of a
// later one, or after the section's closing group. Its translation equals
// the run's own translation of the same stretch whenever the run reaches
// its start with no rejected polyline open; the run checks that by the
// offsets before taking the chunk's output.
struct EntityChunk {
  // What to translate. With `exact`, the chunk starts at `start`; otherwise
  // at the first entity line that ends after `hint`, as far as the bytes
  // alone can tell, found within `search_length` bytes.
  bool exact = false;
  std::uint64_t start = 0;
  std::uint64_t hint = 0;
  std::uint64_t search_length = UINT64_MAX;
  // The chunk ends at the first entity whose "  0" line ends after this.
  std::uint64_t stop_after = 0;
  // A chunk whose text for either file would grow past this many bytes
  // fails, so that one long entity does not have to be held whole.
  std::size_t output_limit = SIZE_MAX;

  enum Outcome {
    kStopped,     // ended at the next entity, at `end`
    kSectionEnd,  // read the section's closing group; `end` follows it
    kNoStart,     // no entity line found after `hint`
    kFailed,      // the translation stopped, or must be left to the run
  };
  Outcome outcome = kFailed;
  std::uint64_t end = 0;
  // ASCII lines read after the start.
  std::uint64_t lines = 0;
  // Both files' text, with CR LF line ends.
  std::string create_text;
  std::string noncompatible_text;
  // kSectionEnd: the value line of the closing group.
  std::string closing_value;
  // The latest status text shown while translating, if any.
  std::string latest_status;
  bool has_status = false;
};

// Translates `chunk` from the drawing that `source` reads (binary DXF when
// `binary_input`), using this thread's reader and output state. A chunk
// ends early, as kStopped, once `cancelled` is set.
void translate_chunk(const InputSource& source, bool binary_input, EntityChunk& chunk,
                     const std::atomic<bool>& cancelled);

// True when the bytes that follow in `file` begin with "VERTEX" or
// "SEQEND". Chunks neither start nor end before such an entity: it most
// often stands inside a polyline, where a chunk cannot start.
bool polyline_part_follows(InputSource& file);

// Frees this thread's reader and output storage.
void release_chunk_state();

}  // namespace travo

#endif  // TRAVO_SECTIONS_ENTITY_CHUNK_H_
