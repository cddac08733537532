// The conversions of later-release entities, tried in turn.
#include "later/entity_conversions.h"

namespace travo {

bool convert_later_entity(const EntityRecord& entity, const LaterEntityContext& context,
                          LaterEntityState& state, LaterOutput& out) {
  const EntityRecord& as_read = context.as_read != nullptr ? *context.as_read : entity;
  return convert_picture_entity(entity, as_read, context.settings, state.pictures, out);
}

void end_later_entities(const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out) {
  (void)context;
  (void)state;
  (void)out;
}

}  // namespace travo
