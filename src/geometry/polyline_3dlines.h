// Conversion of a 3D polyline into a chain of 3DLINE entities.
#ifndef TRAVO_GEOMETRY_POLYLINE_3DLINES_H_
#define TRAVO_GEOMETRY_POLYLINE_3DLINES_H_

#include "translation/mesh_store.h"
#include "translation/translation.h"

namespace travo {

struct Vertex {
  int flags = 0;
  // The coordinates where `text` is empty. Where it is made the
  // conversions write only it: in binary input they are the reals as read,
  // which its text stands for; in ASCII input a coordinate taken from its
  // text (see read_coordinate_text) is not read as a number and stays 0.
  double x = 0.0, y = 0.0, z = 0.0;
  // The groups of the coordinates as the conversions write them; empty
  // (length 0) where they are written from the numbers.
  VertexText text;
};

// Reads the groups of one VERTEX (its name already read) up to the next
// group 0, left in code_line, into *vertex, with its text made in place:
// at `text`, vertex->text then left as it was, where that is not null.
// Absent groups give 0.
void read_vertex(Translation& t, Vertex* vertex, VertexText* text = nullptr);

// Writes one 3DLINE on the layer in aux_line to the CREATE file.
void write_3dline(Translation& t, double x1, double y1, double z1, double x2, double y2, double z2);
// The same from vertices with their texts.
void write_3dline(Translation& t, const Vertex& start, const Vertex& end);

// Reads the vertices and the SEQEND of a 3D polyline (the header's closing
// "  0" line in code_line) and writes a 3DLINE between each two retained
// vertices, and from the last to the first when the polyline is closed.
// With `spline_fit`, frame control points are passed over. Returns with the
// "  0" line of the entity after the SEQEND in code_line.
void polyline_to_3dlines(Translation& t, int flags, bool spline_fit);

// Reads the entities of a polyline up to its SEQEND and delivers the next
// vertex that counts (with `spline_fit`, frame control points do not);
// entities other than VERTEX are passed over. Returns false at the SEQEND,
// whose name line is then in code_line.
bool next_retained_vertex(Translation& t, bool spline_fit, Vertex* vertex);

// The index find_name gives an entity name line within a polyline, with
// the lines met most there, "VERTEX" and "SEQEND", looked up once for all
// the vertices of a polyline.
class PolylineNames {
 public:
  explicit PolylineNames(const Translation& t);
  // find_name(kEntityNameCount, line, t.options.entity_names.data()).
  int find(const Line& line) const;

 private:
  const Translation& t_;
  int vertex_;
  int seqend_;
};

// next_retained_vertex with the names of a polyline looked up in `names`,
// the vertex's text made at `text` where that is not null (as read_vertex
// makes it).
bool next_retained_vertex(Translation& t, const PolylineNames& names, bool spline_fit, Vertex* vertex,
                          VertexText* text = nullptr);

// Reads the groups of the SEQEND that ends a converted polyline and drops
// them.
void discard_seqend(Translation& t);

// Passes over an entity the conversion does not expect between a POLYLINE
// and its SEQEND; its lines up to the next "  0" line go to the
// non-compatible file.
void pass_over_entity(Translation& t);

}  // namespace travo

#endif  // TRAVO_GEOMETRY_POLYLINE_3DLINES_H_
