// HATCH, which Release 9 does not have, written as the SOLIDs of its solid
// fill or the LINEs of its pattern.
#ifndef TRAVO_LATER_ENTITY_HATCH_H_
#define TRAVO_LATER_ENTITY_HATCH_H_

#include <cstddef>
#include <vector>

#include "geometry/pattern_lines.h"
#include "geometry/region_fill.h"
#include "geometry/region_loops.h"
#include "later/entity_record.h"
#include "later/hatch_boundary.h"
#include "later/later_output.h"

namespace travo {

// The most entities one HATCH is written as. The text of a unit is held
// whole until the translation takes it, so this bounds the memory of one
// HATCH (some 40 MB of text at most); a fill that needs more is refused.
inline constexpr std::size_t kMaxHatchEntities = std::size_t{1} << 18;

// What converting a HATCH needs to know of the translation.
struct HatchSettings {
  // The chord tolerance of flattened boundary curves, in drawing units; 0
  // for the default for each curve's size.
  double chord_tolerance = 0.0;
  // The entity as the drawing holds it, which goes to the non-compatible
  // file when the HATCH is moved there whole; nullptr: the entity given.
  const EntityRecord* as_read = nullptr;
};

// Working storage of convert_hatch, kept by the caller and reused from one
// HATCH to the next.
struct HatchWork {
  BoundaryWork boundary;
  Loops loops;
  std::vector<PatternLine> pattern;
  std::size_t pattern_count = 0;
  RegionScratch region;
  PatternScratch pattern_scratch;
  std::vector<SolidCorners> solids;
  std::vector<Segment2> segments;
};

// Returns false, writing nothing, when `entity` is not a HATCH. Otherwise
// takes the HATCH and returns true:
// - a solid fill (70 = 1, or the pattern named SOLID) written as SOLIDs
//   that cover the area its boundary loops bound by the odd-even rule
//   (fill_region), of the paths that its style (75) fills
//   (keep_styled_loops);
// - a pattern fill written as LINEs, the pieces of its pattern lines
//   inside that area (fill_pattern), in place: the drawing's blocks are
//   written before its entities, so no block can be made for them;
// - each in Release 10 form (0, 8, the 6 and 62 the HATCH has, then its
//   points with Z at the elevation, the Z of group 30), in world
//   coordinates: seen from below (extrusion -Z) mirrored in X;
// - moved whole to the non-compatible file, nothing of it written, when its
//   extrusion is neither +Z nor -Z, its groups are not the boundary and
//   pattern they announce, a curve cannot be flattened, the fill kernels
//   refuse it (their bounds), it would take more than kMaxHatchEntities
//   entities, or it would draw nothing.
bool convert_hatch(const EntityRecord& entity, const HatchSettings& settings, HatchWork& work,
                   LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_HATCH_H_
