// Translation of a POLYLINE header and the choice of its conversion.
#ifndef TRAVO_GEOMETRY_POLYLINE_TRANSLATION_H_
#define TRAVO_GEOMETRY_POLYLINE_TRANSLATION_H_

#include "translation/handler_result.h"
#include "translation/tables.h"
#include "translation/translation.h"

namespace travo {

// POLYLINE flag bits.
constexpr int kPolylineClosed = 1;     // for a mesh: closed in the M direction
constexpr int kPolylineSplineFit = 4;  // for a mesh: smoothed surface
constexpr int kPolyline3d = 8;
constexpr int kPolylineMesh = 16;
constexpr int kPolylineClosedN = 32;  // mesh closed in the N direction
// VERTEX flag bit of a spline frame control point.
constexpr int kVertexControlPoint = 16;

// Reads the POLYLINE header whose "  0" and name lines are in code_line and
// value_line, up to its first VERTEX. A 2D polyline's filtered header is left
// in compatible_buffer (kWriteCompatible) for its vertices to follow; a 3D
// polyline, a polygon mesh and, for Release 2.6, a spline-fit polyline are
// converted here, vertices and SEQEND included (kWriteNothing). With
// kWriteNoncompatible the polyline is not compatible; its header is in
// noncompatible_buffer.
HandlerResult translate_polyline(Translation& t, HandlerResult keep, const CodeList& reject_codes,
                                 const CodeList& drop_codes, const CodeList& renumber_from,
                                 const CodeList& renumber_to);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_POLYLINE_TRANSLATION_H_
