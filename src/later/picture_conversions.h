// The conversions of the later entities whose picture Release 9 draws with
// entities of its own: ELLIPSE, SPLINE, HELIX, LEADER, MULTILEADER, MLINE,
// TOLERANCE, MESH, ACAD_TABLE and the dimensions of later kinds.
#ifndef TRAVO_LATER_PICTURE_CONVERSIONS_H_
#define TRAVO_LATER_PICTURE_CONVERSIONS_H_

#include "later/conversion_settings.h"
#include "later/entity_block_picture.h"
#include "later/entity_ellipse.h"
#include "later/entity_leader.h"
#include "later/entity_mesh.h"
#include "later/entity_mleader.h"
#include "later/entity_mline.h"
#include "later/entity_record.h"
#include "later/entity_spline.h"
#include "later/entity_tolerance.h"
#include "later/later_output.h"

namespace travo {

// Working storage of the conversions, kept from one entity to the next.
struct PictureWork {
  EllipseWork ellipse;
  SplineWork spline;
  LeaderWork leader;
  MeshWork mesh;
  MlineWork mline;
  MleaderWork mleader;
  ToleranceWork tolerance;
  BlockPictureWork block_picture;
};

// Offers `entity` (`as_read`: as the drawing holds it) to the conversions
// in turn. Returns true when one took it: it wrote the entity's picture to
// `out`, or moved `as_read` whole to the non-compatible file. Returns
// false, writing nothing, for an entity that none of them converts: an
// entity of another type, or one whose picture cannot be drawn (an ellipse
// with a zero axis, a spline whose knots do not fit), which the walk moves
// whole to the non-compatible file. Entities without a finite or 2D
// picture (XLINE, RAY, REGION, 3DSOLID, BODY, IMAGE, WIPEOUT, OLE frames,
// LIGHT, proxy entities, surfaces, underlays, sections) are never taken.
bool convert_picture_entity(const EntityRecord& entity, const EntityRecord& as_read,
                            const LaterConversionSettings& settings, PictureWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_PICTURE_CONVERSIONS_H_
