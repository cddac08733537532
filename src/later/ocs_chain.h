// A path of bulged vertices in the object coordinates of a tilted plane,
// written in world coordinates as its vertices come: its centre line as
// 3DLINEs, or the band of each segment that has a width as 3DFACEs.
#ifndef TRAVO_LATER_OCS_CHAIN_H_
#define TRAVO_LATER_OCS_CHAIN_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

// A vertex of the path, in object coordinates, and the segment that starts
// at it: its bulge and its widths at its start and at its end.
struct ChainVertex {
  double x = 0;
  double y = 0;
  double bulge = 0;
  double start_width = 0;
  double end_width = 0;
};

class OcsChain {
 public:
  // Starts a chain in the plane of `extrusion` at `elevation` (object Z).
  // `tolerance` is the chord tolerance of arcs: a user's, or 0 for the
  // default for each arc's size. Returns false for an extrusion that makes
  // no plane (zero or not finite); the chain then writes nothing.
  bool begin(const Point3& extrusion, double elevation, double tolerance);

  // The next vertex. Writes, with `style`, the segment from the vertex
  // before it, straight or the arc that the earlier vertex's bulge asks
  // for, within the tolerance of the arc: as 3DLINEs along its centre line
  // when both its widths are 0, else as its band filled by 3DFACEs, one
  // quadrilateral for each piece of the flattened centre line, the width
  // changing evenly along the segment.
  void add(const ChainVertex& vertex, const EntityStyle& style, LaterOutput& out);

  // Ends the chain; when `closed`, first writes the segment from the last
  // vertex back to the first.
  void finish(bool closed, const EntityStyle& style, LaterOutput& out);

 private:
  bool centre_line(const ChainVertex& from, const ChainVertex& to, Point3& centre);
  void write_segment(const ChainVertex& from, const ChainVertex& to, const EntityStyle& style,
                     LaterOutput& out);
  void write_band(const ChainVertex& from, bool arc, const Point3& centre, const EntityStyle& style,
                  LaterOutput& out);
  void write_chain(const std::vector<Point3>& points, const EntityStyle& style, LaterOutput& out);
  Point3 world(const Point3& object_point) const;

  bool open_ = false;
  bool has_vertex_ = false;
  Ocs ocs_;
  double elevation_ = 0;
  double tolerance_ = 0;
  ChainVertex first_;
  ChainVertex last_;
  // The segment's centre line and edges, object coordinates.
  std::vector<Point3> points_;
  std::vector<Point3> left_;
  std::vector<Point3> right_;
};

}  // namespace travo

#endif  // TRAVO_LATER_OCS_CHAIN_H_
