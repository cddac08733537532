// A stretch of the ENTITIES section of a later-release drawing, walked and
// translated ahead by a thread of its own, and what such threads share.
#ifndef TRAVO_LATER_ENTITY_STRETCH_H_
#define TRAVO_LATER_ENTITY_STRETCH_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "later/block_names.h"
#include "later/conversion_settings.h"
#include "later/drawing_names.h"
#include "later/text_styles.h"
#include "stream/binary_layout.h"
#include "stream/input_source.h"
#include "stream/ordered_chain.h"
#include "translation/translated_ahead.h"

namespace travo {

// A stretch starts at the group 0 of an entity that stands outside any
// sequence (not in the vertices of a POLYLINE, nor in the attributes of an
// INSERT) and ends at the group 0 of the first such entity past
// `stop_after`, or at the section's closing group. Offsets are those of
// the drawing's file, at the first byte of a group's code.
struct EntityStretch : StretchBounds {
  enum Outcome {
    kStopped,     // ended at the next entity, at `end`
    kSectionEnd,  // ended at the section's closing group, at `end`
    kNoStart,     // no entity found after `hint`
    kFailed,      // stopped, or met what only the walk over the whole drawing can do
  };
  Outcome outcome = kFailed;
  // ASCII lines of the drawing from `start` to `end`.
  std::uint64_t input_lines = 0;
  TranslatedStretch text;
};

// What the walk over the whole drawing shares with the threads while they
// walk stretches of its ENTITIES section: its file, its layout, and the
// names, styles, dimension variables and blocks it has read, none of which
// changes while they are under way.
struct LaterDrawingShare {
  const InputSource* file = nullptr;
  BinaryLayout layout = BinaryLayout::kUnknown;
  int release = 0;
  double chord_tolerance = 0;
  DrawingNames* names = nullptr;
  const TextStyleWidths* styles = nullptr;
  const DimensionVariables* dimensions = nullptr;
  const BlockNames* blocks = nullptr;
};

// Walks a stretch and translates what the walk produces into the text of
// both output files; each thread has one for its life. Made above this
// layer, where entities are translated.
class StretchTranslator {
 public:
  virtual ~StretchTranslator() = default;
  // Fills stretch.outcome, end, input_lines and text. Throws nothing. Ends
  // early, as kFailed, once `cancelled` is set.
  virtual void translate(const LaterDrawingShare& share, EntityStretch& stretch,
                         const std::atomic<bool>& cancelled) = 0;
};

// How the ENTITIES section of a later drawing is shared out among threads.
struct LaterEntityThreads {
  int threads = 0;
  std::size_t chunk_bytes = 128 * 1024;
  // Threads are used only when at least this much of the drawing follows
  // the section's first entity.
  std::uint64_t least_bytes = 2 * 1024 * 1024;
  std::function<std::unique_ptr<StretchTranslator>()> make_translator;
};

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_STRETCH_H_
