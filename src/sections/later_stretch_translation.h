// The translation of a stretch of a later drawing's ENTITIES section on a
// thread of its own: the walk over the stretch, and today's translation of
// the text it produces.
#ifndef TRAVO_SECTIONS_LATER_STRETCH_TRANSLATION_H_
#define TRAVO_SECTIONS_LATER_STRETCH_TRANSLATION_H_

#include <atomic>

#include "later/entity_stretch.h"
#include "later/later_walk.h"
#include "sections/entity_chunk.h"
#include "translation/translation.h"

namespace travo {

class LaterStretchTranslation final : public StretchTranslator {
 public:
  // With `final_entities`, the walk writes the entities it makes of curves
  // in their final form (LaterWalk::write_final_entities_to).
  LaterStretchTranslation(const Options& options, bool final_entities)
      : t_(options, status_), final_entities_(final_entities) {}

  void translate(const LaterDrawingShare& share, EntityStretch& stretch,
                 const std::atomic<bool>& cancelled) override;

 private:
  // Translates the text that t_ reads into the stretch's texts; false when
  // the text did not end as a stretch's does.
  bool translate_text(EntityStretch& stretch);

  KeptStatus status_;
  Translation t_;
  bool final_entities_;
};

}  // namespace travo

#endif  // TRAVO_SECTIONS_LATER_STRETCH_TRANSLATION_H_
