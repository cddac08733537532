// The mesh vertex store.
#include "translation/mesh_store.h"

namespace travo {

thread_local constinit MeshStore mesh_store{};

void reset_mesh_store() { mesh_store = MeshStore{}; }

}  // namespace travo
