// The conversions of later-release entities, tried in turn.
#include "later/entity_conversions.h"

namespace travo {

bool convert_later_entity(const EntityRecord& entity, const LaterEntityContext& context,
                          LaterEntityState& state, LaterOutput& out) {
  const MtextSettings mtext{context.encoding != nullptr ? *context.encoding : DrawingEncoding(),
                            context.styles, context.as_read};
  if (convert_mtext(entity, mtext, state.mtext, out)) return true;
  const HatchSettings hatch{context.chord_tolerance, context.as_read};
  return convert_hatch(entity, hatch, state.hatch, out);
}

void end_later_entities(const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out) {
  (void)context;
  (void)state;
  (void)out;
}

}  // namespace travo
