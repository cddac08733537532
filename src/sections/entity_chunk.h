// A stretch of the ENTITIES section translated on its own, by a thread that
// works ahead of the run.
#ifndef TRAVO_SECTIONS_ENTITY_CHUNK_H_
#define TRAVO_SECTIONS_ENTITY_CHUNK_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "stream/input_source.h"
#include "stream/ordered_chain.h"
#include "translation/status_sink.h"
#include "translation/translation.h"

namespace travo {

// A chunk starts just after the "  0" line of an entity (in binary input:
// just after its group-0 code byte) and ends just after the "  0" line of a
// later one, or after the section's closing group. Its translation equals
// the run's own translation of the same stretch whenever the run reaches
// its start with no rejected polyline open; the run checks that by the
// offsets before taking the chunk's output.
struct EntityChunk : StretchBounds {
  // A guessed start is the first entity line that ends after `hint`; the
  // chunk ends at the first entity whose "  0" line ends after
  // `stop_after`.
  enum Outcome {
    kStopped,     // ended at the next entity, at `end`
    kSectionEnd,  // read the section's closing group; `end` follows it
    kNoStart,     // no entity line found after `hint`
    kFailed,      // the translation stopped, or must be left to the run
  };
  Outcome outcome = kFailed;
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

// The status sink of a thread that translates chunks: it shows nothing and
// keeps the latest text, as given, for the run to show when it takes the
// chunk's output.
class KeptStatus final : public StatusSink {
 public:
  void show_status(std::string_view text) override;
  // Forgets every text, as at the start of a chunk.
  void clear() { *this = KeptStatus(); }

  // The start of the latest text, as much as the status line shows.
  char latest[kStatusShown] = {};
  std::size_t length = 0;
  bool has_status = false;
  // A text reached past the blanks that the next status draws, so that the
  // screen would keep its tail: the latest text alone would not show that.
  bool long_status = false;
};

// Translates `chunk` from the drawing that `source` reads (binary DXF when
// `binary_input`) with the thread's own translation `t`, whose status sink
// is `status`. A chunk ends early, as kStopped, once `cancelled` is set.
// Throws nothing: a fatal stop, and memory that runs out, make it kFailed.
void translate_chunk(Translation& t, KeptStatus& status, const InputSource& source, bool binary_input,
                     EntityChunk& chunk, const std::atomic<bool>& cancelled);

}  // namespace travo

#endif  // TRAVO_SECTIONS_ENTITY_CHUNK_H_
