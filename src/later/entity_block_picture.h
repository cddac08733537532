// Later entities whose picture the drawing holds in an anonymous block of
// its own, written as an INSERT of that block: ACAD_TABLE, ARC_DIMENSION,
// LARGE_RADIAL_DIMENSION and the DIMENSION kinds that Release 9 lacks.
#ifndef TRAVO_LATER_ENTITY_BLOCK_PICTURE_H_
#define TRAVO_LATER_ENTITY_BLOCK_PICTURE_H_

#include <string>

#include "later/conversion_settings.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// DIMENSION kinds (the low three bits of group 70) that Release 9 draws:
// rotated, aligned, angular, diameter and radius. Angular by three points
// (5) and ordinate (6) came later.
constexpr long kDimensionKindMask = 7;
constexpr long kLastRelease9DimensionKind = 4;

// Working storage of convert_block_picture, kept by the caller.
struct BlockPictureWork {
  EntityStyle style;
  Group block;
};

// Returns false, writing nothing, for an entity of another type and for a
// DIMENSION of a kind Release 9 draws. Otherwise takes the entity and
// returns true: it writes an INSERT of the block named by group 2, with the
// entity's layer, linetype and colour, scale 1:
// - a dimension (ARC_DIMENSION, LARGE_RADIAL_DIMENSION, DIMENSION of kind 5
//   or 6) at its group 12 (the point its block is drawn from, 0,0,0 where
//   absent), as the block holds the picture where the dimension stands;
// - an ACAD_TABLE at its insertion point 10, turned to its horizontal
//   direction 11/21 (none where absent).
// Names that arrive as read (all but DIMENSION's) are looked up in
// settings.names. Under extrusion -Z the INSERT is written mirrored in
// world coordinates (X and Z of the point and the X and Z scales turned
// round). One without a block name, or whose block the drawing has not
// defined (settings.blocks), with a point that is not finite or with any
// other extrusion is moved whole (`as_read`) to the non-compatible file.
bool convert_block_picture(const EntityRecord& entity, const EntityRecord& as_read,
                           const LaterConversionSettings& settings, BlockPictureWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_BLOCK_PICTURE_H_
