// The vertex store of the polygon-mesh conversion: one fixed block for each
// translation.
#ifndef TRAVO_TRANSLATION_MESH_STORE_H_
#define TRAVO_TRANSLATION_MESH_STORE_H_

#include <cstdint>

namespace travo {

constexpr int kMeshStoreSize = 1024;

struct MeshStore {
  double mesh_x[kMeshStoreSize];
  double mesh_y[kMeshStoreSize];
  double mesh_z[kMeshStoreSize];
  std::int16_t mesh_flags[kMeshStoreSize];
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_MESH_STORE_H_
