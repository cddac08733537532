// Recognising a later-release drawing and reading it through the walk.
#include "later/later_front_end.h"

#include <memory>
#include <string_view>
#include <utility>

#include "later/later_walk.h"
#include "later/release_detection.h"
#include "stream/producer_thread.h"

namespace travo {

namespace {

ReleaseMarks scan_start(const GroupReader& reader, std::size_t held, BinaryLayout& layout) {
  const InputSource& file = reader.translate_file;
  layout = BinaryLayout::kUnknown;
  if (reader.binary_input) {
    return scan_binary_start(reinterpret_cast<const unsigned char*>(file.cursor()), held, layout);
  }
  return scan_ascii_start(std::string_view(file.cursor(), held));
}

}  // namespace

// More bytes are brought in only while those held leave the release open,
// so that a drawing that arrives slowly through a pipe is translated as it
// arrives.
bool read_later_drawing(GroupReader& reader, TranslationCounts& counts, double chord_tolerance,
                        bool walk_ahead, const LaterEntityThreads* entity_threads,
                        TranslatedAhead* translated, FinalEntities* final_entities) {
  InputSource& file = reader.translate_file;
  std::size_t held = file.held();
  BinaryLayout layout;
  ReleaseMarks marks = scan_start(reader, held, layout);
  while (!marks.decided && held < kReleasePeekBytes) {
    std::size_t more = file.peek(held + 1);
    if (more <= held) break;  // the end of the input
    held = more;
    marks = scan_start(reader, held, layout);
  }
  if (!marks.is_later()) return false;
  // The walk's notes to counts that are kept would reach them from its
  // thread while the translation notes its own: such a run walks on the
  // run's thread.
  bool ahead = walk_ahead && file.is_positional() && !counts.records();
  // The threads for the entities need the same, and do the walk's work:
  // the walk itself then mostly waits for them.
  bool shared_out =
      ahead && entity_threads != nullptr && entity_threads->threads > 0 && translated != nullptr;
  if (shared_out) {
    auto walk =
        std::make_unique<LaterWalk>(file, layout, counts, chord_tolerance, false, entity_threads, translated);
    walk->write_final_entities_to(final_entities);
    reader.read_produced(std::move(walk));
    return true;
  }
  // Decoding binary groups, their reals written as text, costs the walk
  // as much as all else it does; ASCII lines are read faster in place than
  // handed over from another thread.
  bool read_ahead = ahead && layout != BinaryLayout::kUnknown;
  auto walk = std::make_unique<LaterWalk>(file, layout, counts, chord_tolerance, read_ahead);
  if (ahead) {
    // The final entities are queued for the translation on the walk's
    // thread: a walk ahead writes none.
    reader.read_produced(std::make_unique<ProducerThread>(std::move(walk)));
  } else {
    walk->write_final_entities_to(final_entities);
    reader.read_produced(std::move(walk));
  }
  return true;
}

}  // namespace travo
