// A stretch of a later drawing's ENTITIES section, walked and translated
// ahead.
#include "sections/later_stretch_translation.h"

#include <memory>
#include <new>

#include "sections/entity_dispatcher.h"
#include "stream/fatal_stop.h"

namespace travo {
namespace {

// A stretch reads and writes through small buffers of its own: many are
// under way at once.
constexpr std::size_t kStretchWriteBuffer = 32 * 1024;

EntityStretch::Outcome outcome_of(LaterWalk::StretchEnd end, bool exact) {
  switch (end) {
    case LaterWalk::StretchEnd::kStopped: return EntityStretch::kStopped;
    case LaterWalk::StretchEnd::kSectionEnd: return EntityStretch::kSectionEnd;
    case LaterWalk::StretchEnd::kNoStart: return exact ? EntityStretch::kFailed : EntityStretch::kNoStart;
    case LaterWalk::StretchEnd::kNotYet:
    case LaterWalk::StretchEnd::kFailed: break;
  }
  return EntityStretch::kFailed;
}

}  // namespace

void LaterStretchTranslation::translate(const LaterDrawingShare& share, EntityStretch& stretch,
                                        const std::atomic<bool>& cancelled) {
  status_.clear();
  stretch.text.create_text.clear();
  stretch.text.noncompatible_text.clear();
  stretch.outcome = EntityStretch::kFailed;
  t_.section_found = true;
  t_.final_entities.clear();
  // An entity longer than the stretch's text may be is left to the walk
  // over the whole drawing, which holds it whole.
  t_.compatible_buffer.stop_beyond(stretch.output_limit);
  t_.noncompatible_buffer.stop_beyond(stretch.output_limit);
  try {
    auto owned = std::make_unique<LaterWalk>(share, stretch, cancelled, t_.ignored_counts);
    LaterWalk& walk = *owned;
    if (final_entities_) walk.write_final_entities_to(&t_.final_entities);
    t_.reader.read_produced(std::move(owned));
    bool translated = walk.stretch_end() == LaterWalk::StretchEnd::kNoStart || translate_text(stretch);
    stretch.outcome = translated ? outcome_of(walk.stretch_end(), stretch.exact) : EntityStretch::kFailed;
  } catch (const FatalStop&) {
    stretch.outcome = EntityStretch::kFailed;
  } catch (const std::bad_alloc&) {
    // Short of memory, the stretch is left to the walk, which stops
    // cleanly if it is short of memory too.
    stretch.outcome = EntityStretch::kFailed;
  }
  t_.create_file.close_quietly();
  t_.noncompatible_file.close_quietly();
  t_.reader.translate_file.close();
  // A long status text leaves a trace on the screen that the latest text
  // alone would not: such a stretch is left to the walk.
  if (status_.long_status) stretch.outcome = EntityStretch::kFailed;
  stretch.text.latest_status.assign(status_.latest, status_.length);
  stretch.text.has_status = status_.has_status;
}

bool LaterStretchTranslation::translate_text(EntityStretch& stretch) {
  t_.create_file.open_memory(&stretch.text.create_text, kStretchWriteBuffer, stretch.output_limit);
  if (t_.options.noncompatible_enabled) {
    t_.noncompatible_file.open_memory(&stretch.text.noncompatible_text, kStretchWriteBuffer,
                                      stretch.output_limit);
  }
  t_.reader.read_code(t_.code_line);
  EntityRun run;
  // The walk closes the stretch with a mark, which ends the run of
  // entities; a rejected polyline still open there would change how the
  // next stretch's vertices go.
  if (translate_entity_run(t_, run) != EntityRunEnd::kStopPoint || run.polyline_rejected) return false;
  stretch.text.lines = t_.reader.lines_read - 2;  // without the mark
  t_.create_file.close();
  t_.noncompatible_file.close();
  return true;
}

}  // namespace travo
