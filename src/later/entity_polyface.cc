// Polyface meshes as 3DFACE entities.
#include "later/entity_polyface.h"

#include "later/extrusion.h"

namespace travo {
namespace {

// The vertex number that a face record's group `code` holds, without the
// sign that marks the edge after it invisible; 0 for none.
unsigned long corner_number(const EntityRecord& face, int code) {
  const long value = face.integer(code, 0);
  return value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
}

}  // namespace

bool PolyfaceConverter::begin(const EntityRecord& polyline) {
  if ((polyline.integer(70, 0) & kPolylinePolyface) == 0) return false;
  active_ = true;
  points_.clear();
  take_style(polyline, polyline_style_);
  return true;
}

void PolyfaceConverter::vertex(const EntityRecord& vertex, const EntityRecord& as_read, LaterOutput& out) {
  const long flags = vertex.integer(70, 0);
  if ((flags & kVertexMeshPoint) != 0) {
    points_.push_back(record_point(vertex, 10));
  } else if ((flags & kVertexPolyface) != 0) {
    write_face(vertex, as_read, out);
  } else {
    out.divert_entity(as_read);  // neither a position nor a face: no place in the mesh
  }
}

void PolyfaceConverter::write_face(const EntityRecord& face, const EntityRecord& as_read, LaterOutput& out) {
  Point3 corners[4];
  int count = 0;
  for (int code = 71; code <= 74; ++code) {
    const unsigned long index = corner_number(face, code);
    if (index == 0) continue;
    if (index > points_.size()) {
      out.divert_entity(as_read);
      return;
    }
    corners[count++] = points_[index - 1];
  }
  if (count == 0) {
    out.divert_entity(as_read);
    return;
  }
  for (int i = count; i < 4; ++i) corners[i] = corners[count - 1];
  take_style(face, face_style_, &polyline_style_);
  write_3dface(face_style_, corners, out);
}

}  // namespace travo
