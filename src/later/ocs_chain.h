// A path of bulged vertices in the object coordinates of a tilted plane,
// written as a chain of 3DLINEs in world coordinates as its vertices come.
#ifndef TRAVO_LATER_OCS_CHAIN_H_
#define TRAVO_LATER_OCS_CHAIN_H_

#include <vector>

#include "geometry/curve_math.h"
#include "later/later_output.h"
#include "later/world_entities.h"

namespace travo {

class OcsChain {
 public:
  // Starts a chain in the plane of `extrusion` at `elevation` (object Z).
  // `tolerance` is the chord tolerance of arcs: a user's, or 0 for the
  // default for each arc's size. Returns false for an extrusion that makes
  // no plane (zero or not finite); the chain then writes nothing.
  bool begin(const Point3& extrusion, double elevation, double tolerance);

  // The next vertex. Writes, with `style`, the segment from the vertex
  // before it: straight, or the arc that the earlier vertex's bulge asks
  // for, as 3DLINEs each within the tolerance of the arc.
  void add(const BulgeVertex& vertex, const EntityStyle& style, LaterOutput& out);

  // Ends the chain; when `closed`, first writes the segment from the last
  // vertex back to the first.
  void finish(bool closed, const EntityStyle& style, LaterOutput& out);

 private:
  void write_segment(const BulgeVertex& from, const BulgeVertex& to, const EntityStyle& style,
                     LaterOutput& out);
  Point3 world(const BulgeVertex& vertex) const;

  bool open_ = false;
  bool has_vertex_ = false;
  Ocs ocs_;
  Point3 extrusion_{0, 0, 1};
  double elevation_ = 0;
  double tolerance_ = 0;
  BulgeVertex first_;
  BulgeVertex last_;
  std::vector<Point3> points_;
};

}  // namespace travo

#endif  // TRAVO_LATER_OCS_CHAIN_H_
