// MESH (a subdivision mesh), which Release 9 does not have, as one 3DFACE
// for each of its level-0 faces.
#ifndef TRAVO_LATER_ENTITY_MESH_H_
#define TRAVO_LATER_ENTITY_MESH_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/entity_record.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// Working storage of convert_mesh, kept by the caller and reused from one
// MESH to the next.
struct MeshWork {
  EntityStyle style;
  std::vector<Point3> vertices;
  std::vector<long> faces;
};

// Returns false, writing nothing, when `entity` is not a MESH or its lists
// do not read whole: the vertex count 92 followed by that many vertices
// 10/20/30, the face list size 93 followed by that many groups 90, each
// face a corner count and as many vertex indices (from 0) of vertices the
// mesh has, three corners at least. The walk then moves it whole to the
// non-compatible file. Otherwise writes, with the mesh's layer, linetype
// and colour, one 3DFACE for each face and returns true: a triangle
// repeats its third corner, a quadrilateral takes its four, a face of more
// corners is fanned into triangles from its first corner. The faces are
// those of the mesh as stored (level 0); the smoothing that its
// subdivision level (91) asks for is not drawn.
bool convert_mesh(const EntityRecord& entity, MeshWork& work, LaterOutput& out);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_MESH_H_
