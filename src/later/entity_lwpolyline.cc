// LWPOLYLINE as a Release 10 2D polyline or a 3DLINE chain.
#include "later/entity_lwpolyline.h"

#include "later/extrusion.h"
#include "later/real_chars.h"
#include "later/real_text.h"

namespace travo {
namespace {

// Converts a lightweight polyline by one of two routes, chosen by the sign that convert() derives
// from the extrusion: 1 or -1 writes a flat polyline with its vertices, 0 feeds the vertices to an
// OcsChain. Both routes share take_vertices, which collects the groups of each vertex and passes
// them to take_vertex, where the sign picks the route again. The helpers read the sign, elevation,
// widths and style from members, so convert() has to set these before any vertex is taken.
constexpr long kClosedFlag = 1;

double value_of(const Group& group) {
  // A number the group already holds is used as it is. Text is tried as a plain decimal first, and
  // read_real is the fallback.
  if (group.has_number()) return group.number;
  double value = 0;
  if (!read_plain_decimal(group.value(), value)) read_real(group, value);
  return value;
}

double value_of(const Group* group) { return group != nullptr ? value_of(*group) : 0; }

// True when the group's text, as the drawing holds it, is what
// LaterOutput::real writes for its number. A binary drawing's real has no
// such text: its text would be made from the number, and the real is
// written from the number at once instead.
bool is_real_written(const Group& group) {
  return !group.has_number() && is_shortest_real_text(group.value());
}

}  // namespace

bool LwpolylineConverter::convert(const EntityRecord& entity, const EntityRecord& as_read, double tolerance,
                                  LaterOutput& out) {
  if (entity.name() != "LWPOLYLINE") return false;
  // The result is true although nothing is drawn, because the record has been dealt with; false is
  // kept for other types.
  if (entity.find(10) == nullptr) {
    out.divert_entity(as_read);
    return true;
  }
  const Point3 extrusion = record_extrusion(entity);
  sign_ = z_extrusion_sign(extrusion);
  elevation_ = entity.real(38, 0);
  constant_width_ = entity.real(43, 0);
  take_style(entity, style_);
  // An extrusion that makes no plane (zero) counts as +Z.
  if (sign_ == 0 && !chain_.begin(extrusion, elevation_, tolerance)) sign_ = 1;
  // The vertices' elevation, as LaterOutput::real writes it.
  elevation_length_ = write_real_chars(elevation_text_, sign_ * elevation_ + 0.0);
  // A sign still 0 here means that chain_.begin succeeded, so the chain is ready for vertices. The
  // closed flag goes to finish(), after the last vertex is known.
  if (sign_ == 0) {
    take_vertices(entity, out);
    chain_.finish((entity.integer(70, 0) & kClosedFlag) != 0, style_, out);
    return true;
  }
  // When end_final returns false the same polyline is written again by the call below, so
  // write_polyline must stay repeatable: on this route it changes no member.
  if (out.begin_final()) {
    write_polyline(entity, out);
    if (out.end_final()) return true;
  }
  write_polyline(entity, out);
  return true;
}

void LwpolylineConverter::write_polyline(const EntityRecord& entity, LaterOutput& out) {
  write_header(entity, out);
  take_vertices(entity, out);
  out.group(0, "SEQEND");
  out.group(8, style_.layer);
}

void LwpolylineConverter::take_vertices(const EntityRecord& entity, LaterOutput& out) {
  PendingVertex vertex;
  bool pending = false;
  for (const Group& group : entity) {
    switch (group.code) {
      case 10:
        if (pending) take_vertex(vertex, out);
        // Starting afresh keeps the widths and bulge of the vertex before from carrying over, and
        // drops any 40, 41 or 42 that came ahead of the first 10.
        vertex = PendingVertex();
        vertex.x = &group;
        pending = true;
        break;
      case 20: vertex.y = &group; break;
      case 40: vertex.start_width = &group; break;
      case 41: vertex.end_width = &group; break;
      case 42: vertex.bulge = &group; break;
      default: break;
    }
  }
  // A vertex is passed on when the next 10 arrives, so the last one is still waiting here.
  if (pending) take_vertex(vertex, out);
}

void LwpolylineConverter::write_header(const EntityRecord& entity, LaterOutput& out) {
  out.group(0, "POLYLINE");
  write_style(style_, out);
  // Adding 0.0 turns a negative zero into 0, so that -1 * 0 is not written with a minus sign. The
  // other products with the sign do the same.
  if (entity.find(39) != nullptr) out.real(39, sign_ * entity.real(39, 0) + 0.0);
  out.group(66, "1");
  out.real(10, 0);
  out.real(20, 0);
  out.real(30, sign_ * elevation_ + 0.0);
  const long flags = entity.integer(70, 0) & kClosedFlag;
  if (flags != 0) out.integer(70, flags);
  const Group* width = entity.find(43);
  // The width is tested as a number but copied as text, so 0.25 keeps its spelling.
  if (width != nullptr && value_of(*width) != 0) {
    out.group(40, width->value());
    out.group(41, width->value());
  }
}

void LwpolylineConverter::take_vertex(const PendingVertex& vertex, LaterOutput& out) {
  if (sign_ == 0) {
    // Each end falls back to the constant width separately. The flat route needs no such step,
    // since its POLYLINE carries the defaults.
    const double start = vertex.start_width != nullptr ? value_of(*vertex.start_width) : constant_width_;
    const double end = vertex.end_width != nullptr ? value_of(*vertex.end_width) : constant_width_;
    chain_.add({value_of(vertex.x), value_of(vertex.y), value_of(vertex.bulge), start, end}, style_, out);
  } else {
    write_vertex(vertex, out);
  }
}

void LwpolylineConverter::write_vertex(const PendingVertex& vertex, LaterOutput& out) {
  VertexTexts texts;
  texts.layer = style_.layer;
  // The texts may be views into these buffers, which must therefore last until vertex_texts is
  // called.
  char x[kRealCharsRoom], y[kRealCharsRoom], bulge[kRealCharsRoom];
  // Under -Z the object X axis is world -X while Y is unchanged, so (5, 1) becomes (-5, 1).
  texts.x = real_text(vertex.x, sign_, x);
  texts.y = real_text(vertex.y, 1, y);
  texts.has_elevation = elevation_ != 0;
  texts.elevation = std::string_view(elevation_text_, elevation_length_);
  texts.has_start_width = vertex.start_width != nullptr;
  if (texts.has_start_width) texts.start_width = vertex.start_width->value();
  texts.has_end_width = vertex.end_width != nullptr;
  if (texts.has_end_width) texts.end_width = vertex.end_width->value();
  if (vertex.bulge != nullptr) {
    // The group's own text serves only when the bulge keeps its sign; under -Z a bulge of -0.7 has
    // to be written anew as 0.7.
    if (sign_ == 1 && is_real_written(*vertex.bulge)) {
      texts.has_bulge = vertex.bulge->value() != "0";
      texts.bulge = vertex.bulge->value();
    } else {
      const double value = value_of(*vertex.bulge);
      texts.has_bulge = value != 0;
      texts.bulge = std::string_view(bulge, write_real_chars(bulge, sign_ * value + 0.0));
    }
  }
  out.vertex_texts(texts);
}

// The result points into the group or into `room`, so it is valid only as long as both are.
std::string_view LwpolylineConverter::real_text(const Group* group, int factor, char* room) {
  if (group != nullptr && factor == 1 && is_real_written(*group)) return group->value();
  return std::string_view(room, write_real_chars(room, factor * value_of(group) + 0.0));
}

}  // namespace travo
