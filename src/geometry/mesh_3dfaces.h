// Conversion of a polygon mesh into 3DFACE entities.
#ifndef TRAVO_GEOMETRY_MESH_3DFACES_H_
#define TRAVO_GEOMETRY_MESH_3DFACES_H_

#include "stream/line.h"
#include "translation/translation.h"

namespace travo {

// Writes one 3DFACE with the stored vertices `c1` to `c4` as its corners, on
// the layer in aux_line, with the linetype and colour lines when not empty.
// Each corner is written from its stored text, or from its numbers where
// the text is empty (length 0).
void write_3dface(Translation& t, int c1, int c2, int c3, int c4, const Line& colour_line,
                  const Line& linetype_line);

// Stores the vertices of a polygon mesh of `m_count` rows of `n_count`
// vertices (the header's closing "  0" line in code_line), then writes a
// 3DFACE for each cell, and for the cells that close the mesh in M (flag 1)
// and in N (flag 32). With `spline_fit`, frame control points are passed
// over. More than 1024 retained vertices stop the run. Faces whose corners
// name vertices the mesh did not supply are left out. Returns with the "  0"
// line of the entity after the SEQEND in code_line.
void mesh_to_3dfaces(Translation& t, int flags, bool spline_fit, int m_count, int n_count,
                     const Line& colour_line, const Line& linetype_line);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_MESH_3DFACES_H_
