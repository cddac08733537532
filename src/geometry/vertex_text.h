// The groups of a vertex's coordinates as the 3DLINE and 3DFACE conversions
// write them, made once however often the vertex is written.
#ifndef TRAVO_GEOMETRY_VERTEX_TEXT_H_
#define TRAVO_GEOMETRY_VERTEX_TEXT_H_

#include "translation/mesh_store.h"
#include "translation/translation.h"

namespace travo {

// Makes the text of the vertex (x, y, z), each real with
// options.real_precision decimals as write_real writes it. A text is made
// only where its digits, the coordinate times 10^decimals rounded, are
// below 2^52: it is then also the text of the coordinate rounded to its
// decimals (real_as_written), so that reals of binary input may be given
// as read.
void make_vertex_text(const Translation& t, double x, double y, double z, VertexText* out);

// Writes the vertex whose text is `text` and whose numbers are (x, y, z) to
// the CREATE file as corner `corner` (0 to 3: groups 1c, 2c and 3c), the
// same bytes as a code line and write_real for each coordinate.
void write_vertex_text(Translation& t, const VertexText& text, int corner, double x, double y, double z);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_VERTEX_TEXT_H_
