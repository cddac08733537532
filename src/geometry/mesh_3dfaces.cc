// The polygon mesh conversion.
#include "geometry/mesh_3dfaces.h"

#include <algorithm>
#include <cstring>

#include "geometry/polyline_3dlines.h"
#include "geometry/polyline_translation.h"
#include "geometry/vertex_text.h"
#include "stream/fatal_stop.h"
#include "stream/text_scan.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// Reads the mesh's vertices up to its SEQEND into the store; returns how
// many were retained.
int store_vertices(Translation& t, bool spline_fit) {
  int retained = 0;
  Vertex vertex;
  const PolylineNames names(t);
  // Each vertex's text is made in its place in the store, not copied there
  // just after it was made; one beyond the store's room goes to `vertex`.
  auto text_slot = [&] {
    return retained < kMeshStoreSize ? &t.mesh_store.mesh_text[retained] : &vertex.text;
  };
  while (next_retained_vertex(t, names, spline_fit, &vertex, text_slot())) {
    if (retained == kMeshStoreSize) {
      fatal_error(true, "The total number of VERTICES within entity exceeds 1024.");
    }
    t.mesh_store.mesh_x[retained] = vertex.x;
    t.mesh_store.mesh_y[retained] = vertex.y;
    t.mesh_store.mesh_z[retained] = vertex.z;
    t.mesh_store.mesh_flags[retained] = static_cast<std::int16_t>(vertex.flags);
    ++retained;
  }
  return retained;
}

// Writes the faces of the stored mesh, skipping those that name a vertex the
// mesh did not supply.
class FaceWriter {
 public:
  FaceWriter(Translation& t, int retained, const Line& colour_line, const Line& linetype_line)
      : t_(t), retained_(retained), colour_line_(colour_line), linetype_line_(linetype_line) {}

  void face(long c1, long c2, long c3, long c4) {
    if (!stored(c1) || !stored(c2) || !stored(c3) || !stored(c4)) return;
    write_3dface(t_, static_cast<int>(c1), static_cast<int>(c2), static_cast<int>(c3), static_cast<int>(c4),
                 colour_line_, linetype_line_);
    ++written_;
  }
  long written() const { return written_; }

 private:
  bool stored(long corner) const { return corner >= 0 && corner < retained_; }
  Translation& t_;
  long retained_;
  const Line& colour_line_;
  const Line& linetype_line_;
  long written_ = 0;
};

void write_faces(int flags, long m_count, long n_count, FaceWriter& out, int retained) {
  const long M = m_count, N = n_count;
  // No face can reach past the retained vertices, so the loops stop there
  // whatever the header's counts say.
  const long m_last = std::min<long>(M - 2, retained);
  const long n_last = std::min<long>(N - 2, retained);
  for (long m = 0; m <= m_last; ++m) {
    for (long n = 0; n <= n_last; ++n) {
      out.face(m * N + n, m * N + n + 1, (m + 1) * N + n + 1, (m + 1) * N + n);
    }
  }
  if (flags & kPolylineClosed) {
    for (long n = 0; n <= n_last; ++n) {
      out.face(n, n + 1, (M - 1) * N + n + 1, (M - 1) * N + n);
    }
  }
  if (flags & kPolylineClosedN) {
    for (long m = 0; m <= m_last; ++m) {
      out.face(m * N, (m + 1) * N, (m + 1) * N + N - 1, m * N + N - 1);
    }
  }
  if ((flags & kPolylineClosed) && (flags & kPolylineClosedN)) {
    out.face(0, N - 1, M * N - 1, (M - 1) * N);
  }
}

}  // namespace

namespace {

// The usual case of write_3dface, every corner with its text: the face
// gathered with its CR LF line ends and written in one piece. False,
// having written nothing, where a corner has none.
bool write_3dface_at_once(Translation& t, const int corners[4], const Line& colour_line,
                          const Line& linetype_line) {
  const MeshStore& store = t.mesh_store;
  for (int i = 0; i < 4; ++i) {
    if (store.mesh_text[corners[i]].length == 0) return false;
  }
  constexpr char kHead[] = "  0\r\n3DFACE\r\n  8\r\n";
  char text[sizeof kHead + 2 * sizeof "  62\r\n" + 3 * (2 * kLineSize + kTextSlack) + 4 * kVertexTextSize];
  std::memcpy(text, kHead, sizeof kHead - 1);
  char* p = text + sizeof kHead - 1;
  p += copy_as_crlf(p, t.aux_line.text, static_cast<std::size_t>(t.aux_line.length));
  if (linetype_line.length > 0) {
    std::memcpy(p, "  6\r\n", 5);
    p += 5;
    p += copy_as_crlf(p, linetype_line.text, static_cast<std::size_t>(linetype_line.length));
  }
  if (colour_line.length > 0) {
    std::memcpy(p, "  62\r\n", 6);
    p += 6;
    p += copy_as_crlf(p, colour_line.text, static_cast<std::size_t>(colour_line.length));
  }
  for (int i = 0; i < 4; ++i) p = put_vertex_text(p, store.mesh_text[corners[i]], i);
  t.create_file.write_encoded(text, static_cast<std::size_t>(p - text));
  return true;
}

}  // namespace

void write_3dface(Translation& t, int c1, int c2, int c3, int c4, const Line& colour_line,
                  const Line& linetype_line) {
  const int corners[4] = {c1, c2, c3, c4};
  if (write_3dface_at_once(t, corners, colour_line, linetype_line)) return;
  t.create_file.write("  0\n3DFACE\n  8\n");
  t.create_file.write(t.aux_line);
  if (linetype_line.length > 0) {
    t.create_file.write("  6\n");
    t.create_file.write(linetype_line);
  }
  if (colour_line.length > 0) {
    t.create_file.write("  62\n");
    t.create_file.write(colour_line);
  }
  const MeshStore& store = t.mesh_store;
  for (int i = 0; i < 4; ++i) {
    const int k = corners[i];
    write_vertex_text(t, store.mesh_text[k], i, store.mesh_x[k], store.mesh_y[k], store.mesh_z[k]);
  }
}

void mesh_to_3dfaces(Translation& t, int flags, bool spline_fit, int m_count, int n_count,
                     const Line& colour_line, const Line& linetype_line) {
  t.status.show_status("3DFACE");
  int retained = store_vertices(t, spline_fit);
  FaceWriter out(t, retained, colour_line, linetype_line);
  write_faces(flags, m_count, n_count, out, retained);
  t.counts->note_converted("POLYLINE", "3DFACE", out.written());
  discard_seqend(t);
}

}  // namespace travo
