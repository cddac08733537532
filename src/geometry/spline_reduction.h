// Reduction of a spline-fit polyline to its frame, for Release 2.6.
#ifndef TRAVO_GEOMETRY_SPLINE_REDUCTION_H_
#define TRAVO_GEOMETRY_SPLINE_REDUCTION_H_

#include "translation/translation.h"

namespace travo {

// Writes the polyline header held in compatible_buffer, then each frame
// control point (VERTEX flag 16) with its Z as group 38, then the filtered
// SEQEND; the fitted vertices are left out. Entered with the header's
// closing "  0" line in code_line; returns with the "  0" line of the entity
// after the SEQEND in code_line.
void reduce_spline_polyline(Translation& t);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_SPLINE_REDUCTION_H_
