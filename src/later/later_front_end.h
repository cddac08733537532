// The front end for drawings of later releases: recognises them and gives
// the translation the Release 10 drawing they hold.
#ifndef TRAVO_LATER_LATER_FRONT_END_H_
#define TRAVO_LATER_LATER_FRONT_END_H_

#include <cstddef>

#include "later/entity_stretch.h"
#include "stream/group_reader.h"
#include "translation/final_entities.h"
#include "translation/translated_ahead.h"
#include "translation/translation_counts.h"

namespace travo {

// How much of the start of the TRANSLATE file is looked at, at most, to
// tell its release: as much as the reader's buffer holds.
constexpr std::size_t kReleasePeekBytes = 256 * 1024;

// Entered after reader.detect_binary_input. When the first bytes of the
// TRANSLATE file show a drawing of a later release, a walk over it takes
// the file over and `reader` reads from then on the ASCII text of its
// Release 10 form; returns true. Otherwise leaves the reader as it is and
// returns false. Works on files that cannot be positioned (pipes): only
// bytes the reader's buffer holds are looked at, and no more of them than
// the release needs (later/release_detection.h), so that a drawing that
// arrives slowly is not waited for. The walk notes the drawing's release
// and its renamings to `counts`, which must outlive the reading.
// `chord_tolerance` is the run's chord tolerance (/T) for the curves the
// walk redraws, 0 for the default. With `walk_ahead`, a TRANSLATE file that
// can be positioned (so that the walk never waits on a pipe) and counts
// that keep nothing, the walk runs on a thread of its own, ahead of the
// translation, and the groups of a binary drawing are decoded on another,
// ahead of the walk. With `entity_threads` (threads > 0), such a file and
// counts instead walks on the run's thread and shares a long ENTITIES
// section out among threads (LaterWalk), queueing their text to
// `translated`. With `final_entities`, a walk on the run's thread writes
// the entities it makes of curves there in their final form
// (LaterWalk::write_final_entities_to).
bool read_later_drawing(GroupReader& reader, TranslationCounts& counts, double chord_tolerance = 0,
                        bool walk_ahead = false, const LaterEntityThreads* entity_threads = nullptr,
                        TranslatedAhead* translated = nullptr, FinalEntities* final_entities = nullptr);

}  // namespace travo

#endif  // TRAVO_LATER_LATER_FRONT_END_H_
