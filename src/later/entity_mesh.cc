// MESH written as 3DFACEs of its level-0 faces.
#include "later/entity_mesh.h"

#include "later/record_points.h"

namespace travo {
namespace {

// Reads the `count` groups with `code` that follow the group at `at`, all
// of them that code; false when the record ends first or another code
// comes.
bool read_counted(const EntityRecord& entity, std::size_t at, int code, std::vector<long>& out) {
  out.clear();
  const long count = static_cast<long>(group_number(entity[at]));
  if (count < 0 || static_cast<std::size_t>(count) >= entity.size() - at) return false;
  for (long i = 1; i <= count; ++i) {
    const Group& group = entity[at + static_cast<std::size_t>(i)];
    if (group.code != code) return false;
    out.push_back(static_cast<long>(group_number(group)));
  }
  return true;
}

// Reads the vertices (after the group 92) and the face list (after 93).
bool read_mesh(const EntityRecord& entity, MeshWork& work) {
  const Group* count = entity.find(92);
  const Group* faces = entity.find(93);
  if (count == nullptr || faces == nullptr) return false;
  const std::size_t vertices_at = static_cast<std::size_t>(count - entity.begin());
  const std::size_t faces_at = static_cast<std::size_t>(faces - entity.begin());
  const long vertex_count = static_cast<long>(group_number(*count));
  collect_points(entity, 10, vertices_at + 1, faces_at, work.vertices);
  if (vertex_count < 0 || work.vertices.size() != static_cast<std::size_t>(vertex_count)) return false;
  for (const Point3& p : work.vertices) {
    if (!is_finite(p)) return false;
  }
  return read_counted(entity, faces_at, 90, work.faces);
}

// Whether every face of the list has three corners or more, all of them
// vertices of the mesh, and the list holds nothing more.
bool faces_fit(const std::vector<long>& faces, std::size_t vertex_count) {
  std::size_t at = 0;
  while (at < faces.size()) {
    const long corners = faces[at];
    if (corners < 3 || static_cast<std::size_t>(corners) > faces.size() - at - 1) return false;
    for (long i = 1; i <= corners; ++i) {
      const long index = faces[at + static_cast<std::size_t>(i)];
      if (index < 0 || static_cast<std::size_t>(index) >= vertex_count) return false;
    }
    at += static_cast<std::size_t>(corners) + 1;
  }
  return true;
}

void write_face(const MeshWork& work, const long* corners, long count, LaterOutput& out) {
  const auto corner = [&](long i) { return work.vertices[static_cast<std::size_t>(corners[i])]; };
  if (count == 4) {
    const Point3 quad[4] = {corner(0), corner(1), corner(2), corner(3)};
    write_3dface(work.style, quad, out);
    return;
  }
  for (long i = 1; i + 1 < count; ++i) {
    const Point3 triangle[4] = {corner(0), corner(i), corner(i + 1), corner(i + 1)};
    write_3dface(work.style, triangle, out);
  }
}

}  // namespace

bool convert_mesh(const EntityRecord& entity, MeshWork& work, LaterOutput& out) {
  if (entity.name() != "MESH") return false;
  if (!read_mesh(entity, work) || !faces_fit(work.faces, work.vertices.size())) return false;
  take_style(entity, work.style);
  std::size_t at = 0;
  while (at < work.faces.size()) {
    const long corners = work.faces[at];
    write_face(work, &work.faces[at + 1], corners, out);
    at += static_cast<std::size_t>(corners) + 1;
  }
  return true;
}

}  // namespace travo
