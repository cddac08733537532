// The vertex store of the polygon-mesh conversion: one fixed block for each
// translation.
#ifndef TRAVO_TRANSLATION_MESH_STORE_H_
#define TRAVO_TRANSLATION_MESH_STORE_H_

#include <cstddef>
#include <cstdint>

namespace travo {

constexpr int kMeshStoreSize = 1024;

// Room for three code lines and three reals of the quick formatter (at most
// 19 characters each), every line ending in CR LF.
constexpr std::size_t kVertexTextSize = 80;

// The groups of a vertex's coordinates as the conversions write them,
// " 10\r\nX\r\n 20\r\nY\r\n 30\r\nZ\r\n", the corner digit of each code at
// code_digit[axis], so that one text serves as any corner; made by
// make_vertex_text (geometry/vertex_text.h).
struct VertexText {
  // 0 when a coordinate needs the general formatter: the vertex is then
  // written group by group from its numbers.
  std::uint8_t length = 0;
  std::uint8_t code_digit[3] = {};
  char text[kVertexTextSize];
};

struct MeshStore {
  double mesh_x[kMeshStoreSize];
  double mesh_y[kMeshStoreSize];
  double mesh_z[kMeshStoreSize];
  std::int16_t mesh_flags[kMeshStoreSize];
  VertexText mesh_text[kMeshStoreSize];
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_MESH_STORE_H_
