// The conversions of later-release entities, tried in turn.
#include "later/entity_conversions.h"

namespace travo {

bool convert_later_entity(const EntityRecord& entity, const LaterEntityContext& context,
                          LaterEntityState& state, LaterOutput& out) {
  (void)entity;
  (void)context;
  (void)state;
  (void)out;
  return false;
}

void end_later_entities(const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out) {
  (void)context;
  (void)state;
  (void)out;
}

}  // namespace travo
