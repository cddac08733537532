// The conversions of later entities into Release 9 pictures, tried in turn.
#include "later/picture_conversions.h"

namespace travo {

// Chains the converters with ||, so the first to return true ends the search and later ones
// neither run nor write to out. Each gets its own member of work; the last three also get as_read
// beside the entity.
bool convert_picture_entity(const EntityRecord& entity, const EntityRecord& as_read,
                            const LaterConversionSettings& settings, PictureWork& work, LaterOutput& out) {
  return convert_ellipse(entity, settings, work.ellipse, out) ||
         convert_spline(entity, settings, work.spline, out) ||
         convert_leader(entity, settings, work.leader, out) || convert_mesh(entity, work.mesh, out) ||
         convert_mline(entity, work.mline, out) ||
         convert_mleader(entity, as_read, settings, work.mleader, out) ||
         convert_tolerance(entity, as_read, settings, work.tolerance, out) ||
         convert_block_picture(entity, as_read, settings, work.block_picture, out);
}

}  // namespace travo
