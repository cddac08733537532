// The one door through which the walk over a later-release drawing offers
// each entity to the conversions that rebuild it as entities Release 9 has
// (polyface meshes, extrusions, LWPOLYLINE, text alignment, ...).
#ifndef TRAVO_LATER_ENTITY_CONVERSIONS_H_
#define TRAVO_LATER_ENTITY_CONVERSIONS_H_

#include "later/conversion_settings.h"
#include "later/drawing_names.h"
#include "later/entity_hatch.h"
#include "later/entity_lwpolyline.h"
#include "later/entity_mtext.h"
#include "later/entity_polyface.h"
#include "later/entity_polyline2d.h"
#include "later/entity_record.h"
#include "later/entity_tilted.h"
#include "later/later_output.h"
#include "later/picture_conversions.h"
#include "later/text_styles.h"
#include "translation/text_decoding.h"

namespace travo {

// What the walk tells the conversions about the entity it offers.
struct LaterEntityContext {
  // The release that wrote the drawing, as the number of its $ACADVER
  // ("AC1015" is 1015); 0 for a drawing without one.
  int release = 0;
  // The entity stands in a block (BLOCKS section) rather than in the
  // ENTITIES section.
  bool in_block = false;
  // The entity as the drawing holds it, every group as read, for a
  // conversion that moves it whole to the non-compatible file
  // (out.divert_entity(*as_read)). Never nullptr when an entity is offered.
  const EntityRecord* as_read = nullptr;
  // How the drawing stores its text, for the texts that arrive as read
  // (MTEXT contents). Never nullptr when an entity is offered.
  const DrawingEncoding* encoding = nullptr;
  // The width factors of the drawing's text styles (STYLE group 41) by
  // their names in the CREATE file, as far as the STYLE table has come.
  const TextStyleWidths* styles = nullptr;
  // The dimension variables of the drawing's header, for leaders and
  // tolerance frames; nullptr for AutoCAD's defaults.
  const DimensionVariables* dimensions = nullptr;
  // The drawing's names, for the block names of entities that arrive as
  // read (ACAD_TABLE, ARC_DIMENSION); nullptr keeps them as they are.
  DrawingNames* names = nullptr;
  // The blocks the BLOCKS section has defined; nullptr counts every block
  // as defined.
  const BlockNames* blocks = nullptr;
};

// What the conversions keep from one entity to the next: the points of a
// polyface mesh whose faces are still to come, for instance. The walk holds
// one for the whole drawing and hands it to every call; its storage is
// reused from entity to entity.
struct LaterEntityState {
  // How closely flattened curves follow the true curve (3DLINEs of a curve
  // in a tilted plane, HATCH boundaries), in drawing units; 0 for the
  // default for each curve's size.
  double chord_tolerance = 0;

  PolyfaceConverter polyface;
  Polyline2dConverter polyline2d;
  TiltedConverter tilted;
  LwpolylineConverter lwpolyline;
  MtextWork mtext;
  HatchWork hatch;
  PictureWork pictures;
};

// Offers `entity` to the conversions. An entity of a type Release 9 has
// arrives cleaned: the later releases' bookkeeping groups removed, names
// mapped, texts in the output code page. An entity of any other type
// (LWPOLYLINE, ELLIPSE, ...) arrives with its names mapped (8, 6, 7) and
// every other group as read. Returns true when a conversion took the
// entity: it wrote the entity's Release 10 form to `out` (any number of
// entities, or none yet while it holds a sequence such as the vertices of
// a polyface mesh), or diverted it. Returns false when no conversion takes
// it: the walk then writes an entity of a type Release 9 has as it came,
// and moves any other whole to the non-compatible file.
bool convert_later_entity(const EntityRecord& entity, const LaterEntityContext& context,
                          LaterEntityState& state, LaterOutput& out);

// Called where a run of entities ends (before a block's ENDBLK, before the
// ENTITIES section's ENDSEC), so that a conversion that still holds part of
// a sequence whose end never came can write or divert it.
void end_later_entities(const LaterEntityContext& context, LaterEntityState& state, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_CONVERSIONS_H_
