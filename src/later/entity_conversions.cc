// The conversions of later-release entities, tried in turn.
#include "later/entity_conversions.h"

#include <string_view>

#include "later/entity_mirror.h"
#include "later/entity_text.h"

namespace travo {
namespace {

// The VERTEX and SEQEND entities of a polyline that a conversion holds.
// Returns true when one took `entity`; an entity of another type ends the
// sequence (its SEQEND never came) and returns false.
bool continue_sequence(const EntityRecord& entity, const EntityRecord& as_read, LaterEntityState& state,
                       LaterOutput& out) {
  const std::string_view name = entity.name();
  const bool vertex = name == "VERTEX", seqend = name == "SEQEND";
  if (state.polyface.active()) {
    if (vertex) {
      state.polyface.vertex(entity, as_read, out);
      return true;
    }
    state.polyface.end();
    if (seqend) return true;
  }
  if (state.polyline2d.active()) {
    if (vertex) {
      state.polyline2d.vertex(entity, out);
      return true;
    }
    state.polyline2d.end(seqend ? &entity : nullptr, out);
    if (seqend) return true;
  }
  return state.tilted.take_attribute(entity, as_read, out);
}

// The start of a polyline that a conversion takes whole.
bool begin_polyline(const EntityRecord& entity, LaterEntityState& state, LaterOutput& out) {
  if (entity.name() != "POLYLINE") return false;
  return state.polyface.begin(entity) || state.polyline2d.begin(entity, state.chord_tolerance, out);
}

// ELLIPSE, SPLINE, LEADER and the other entities whose picture Release 9
// draws with entities of its own.
bool convert_picture(const EntityRecord& entity, const EntityRecord& as_read,
                     const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out) {
  LaterConversionSettings settings;
  settings.chord_tolerance = state.chord_tolerance;
  if (context.encoding != nullptr) settings.encoding = *context.encoding;
  if (context.dimensions != nullptr) settings.dimensions = *context.dimensions;
  settings.names = context.names;
  settings.blocks = context.blocks;
  return convert_picture_entity(entity, as_read, settings, state.pictures, out);
}

}  // namespace

bool convert_later_entity(const EntityRecord& entity, const LaterEntityContext& context,
                          LaterEntityState& state, LaterOutput& out) {
  const EntityRecord& as_read = context.as_read != nullptr ? *context.as_read : entity;
  if (continue_sequence(entity, as_read, state, out)) return true;
  if (begin_polyline(entity, state, out)) return true;
  const MtextSettings mtext{context.encoding != nullptr ? *context.encoding : DrawingEncoding(),
                            context.styles, &as_read};
  if (convert_mtext(entity, mtext, state.mtext, out)) return true;
  if (convert_hatch(entity, {state.chord_tolerance, &as_read}, state.hatch, out)) return true;
  if (convert_picture(entity, as_read, context, state, out)) return true;
  return state.lwpolyline.convert(entity, as_read, state.chord_tolerance, out) ||
         state.tilted.convert(entity, as_read, state.chord_tolerance, out) || convert_text(entity, out) ||
         convert_mirrored(entity, out);
}

void end_later_entities(const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out) {
  (void)context;
  state.polyface.end();
  if (state.polyline2d.active()) state.polyline2d.end(nullptr, out);
  state.tilted.reset();
}

}  // namespace travo
