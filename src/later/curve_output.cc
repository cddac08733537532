// Flattened curves written as Release 10 entities.
#include "later/curve_output.h"

namespace travo {
namespace {

// Turns point lists, bulged vertices and arcs into groups on a LaterOutput. A polyline is a head,
// its vertices and a SEQEND, in that order, all on the layer of one style. Polylines and 3DLINE
// chains go through write_entities, which first offers them to the output in final form and falls
// back to plain groups. Circles, arcs, lines and solids are written directly as groups.
void write_polyline_head(const EntityStyle& style, double elevation, bool closed, LaterOutput& out) {
  out.group(0, "POLYLINE");
  write_style(style, out);
  out.integer(66, 1);
  write_point(10, {0, 0, elevation}, out);
  if (closed) out.integer(70, kPolylineClosed);
}

void write_vertex(const EntityStyle& style, double x, double y, double elevation, double bulge,
                  LaterOutput& out) {
  // Adding 0.0 turns a negative zero into plain zero and leaves other values as they are, so -0.0
  // doesn't reach the output with its sign.
  out.vertex(style.layer, x + 0.0, y + 0.0, elevation, bulge);
}

void write_seqend(const EntityStyle& style, LaterOutput& out) {
  out.group(0, "SEQEND");
  out.group(8, style.layer);
}

void write_bulge_groups(const EntityStyle& style, const BulgePolyline& polyline, LaterOutput& out) {
  write_polyline_head(style, polyline.elevation, polyline.closed, out);
  for (const BulgeVertex& v : polyline.vertices)
    write_vertex(style, v.x, v.y, polyline.elevation, v.bulge, out);
  write_seqend(style, out);
}

void write_point_groups(const EntityStyle& style, std::span<const Point3> points, double elevation,
                        bool closed, LaterOutput& out) {
  // A closed list ends with its first point again, and the closed flag draws that last side.
  // Points A B C D A become four vertices with 70 1. With only two points both are kept and the
  // polyline stays open, since dropping one would leave a single vertex.
  const bool drop_last = closed && points.size() > 2;
  const std::size_t count = drop_last ? points.size() - 1 : points.size();
  write_polyline_head(style, elevation, drop_last, out);
  for (std::size_t i = 0; i < count; ++i) write_vertex(style, points[i].x, points[i].y, elevation, 0, out);
  write_seqend(style, out);
}

void write_3dline_groups(const EntityStyle& style, std::span<const Point3> points, LaterOutput& out) {
  for (std::size_t i = 1; i < points.size(); ++i) write_3dline(style, points[i - 1], points[i], out);
}

// Writes the entities `write` makes in their final form where `out` takes
// them so, else as groups for the translation to read.
template <typename Write>
void write_entities(LaterOutput& out, const Write& write) {
  // When end_final returns false, `write` runs a second time for the group form, so it must do
  // nothing but write to `out` and must give the same entities on each call.
  if (out.begin_final()) {
    write();
    if (out.end_final()) return;
  }
  write();
}

}  // namespace

void write_bulge_polyline(const EntityStyle& style, const BulgePolyline& polyline, LaterOutput& out) {
  if (polyline.vertices.empty()) return;
  write_entities(out, [&] { write_bulge_groups(style, polyline, out); });
}

void write_point_polyline(const EntityStyle& style, std::span<const Point3> points, double elevation,
                          bool closed, LaterOutput& out) {
  if (points.size() < 2) return;
  write_entities(out, [&] { write_point_groups(style, points, elevation, closed, out); });
}

void write_3dline_chain(const EntityStyle& style, std::span<const Point3> points, LaterOutput& out) {
  if (points.size() < 2) return;
  write_entities(out, [&] { write_3dline_groups(style, points, out); });
}

void write_circle_arc(const EntityStyle& style, const CircleArc& arc, LaterOutput& out) {
  out.group(0, arc.full_circle ? "CIRCLE" : "ARC");
  write_style(style, out);
  write_point(10, arc.centre, out);
  out.real(40, arc.radius);
  // A full circle ends here, because CIRCLE has no angle groups.
  if (arc.full_circle) return;
  out.real(50, arc.start_angle);
  out.real(51, arc.end_angle);
}

void write_line_chain(const EntityStyle& style, std::span<const Point3> points, LaterOutput& out) {
  // Starting at 1 makes an empty list or a single point write nothing; n points give n - 1 lines.
  for (std::size_t i = 1; i < points.size(); ++i) write_line(style, points[i - 1], points[i], out);
}

void write_line(const EntityStyle& style, const Point3& a, const Point3& b, LaterOutput& out) {
  out.group(0, "LINE");
  write_style(style, out);
  write_point(10, a, out);
  write_point(11, b, out);
}

void write_solid(const EntityStyle& style, const Point3 (&corners)[4], LaterOutput& out) {
  out.group(0, "SOLID");
  write_style(style, out);
  for (int i = 0; i < 4; ++i) write_point(10 + i, corners[i], out);
}

}  // namespace travo
