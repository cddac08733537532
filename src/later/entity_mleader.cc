// MULTILEADER written as LINEs, arrowheads and TEXT.
#include "later/entity_mleader.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "later/arrowhead.h"
#include "later/curve_output.h"
#include "later/extrusion.h"
#include "later/record_points.h"

namespace travo {
namespace {

// Turns a multileader into separate simple entities in two stages. read_context walks the nested
// context data once, collecting the text settings in MleaderText and the leader lines and doglegs
// as paths in MleaderWork. convert_mleader then checks everything it gathered before it writes
// anything, so an entity it cannot draw is diverted whole, with no part of it already in the
// drawing. Otherwise the paths are written first, and the text follows as an MTEXT record handed
// to convert_mtext.
constexpr std::string_view kContextStart = "CONTEXT_DATA{";
constexpr std::string_view kLeaderStart = "LEADER{";
constexpr std::string_view kLineStart = "LEADER_LINE{";
constexpr std::string_view kBlockEnd = "}";

// What the context data says of the text and the arrowheads.
struct MleaderText {
  bool has_text = false;
  bool has_block = false;
  // Points into the entity being read, so it is valid only while that record is unchanged. Null
  // means that no group 304 was found at context level.
  const Group* contents = nullptr;
  double height = 0;
  double arrow_size = 0;
  double width = 0;
  long alignment = 1;
  Point3 location;
  Point3 direction{1, 0, 0};
  Point3 normal{0, 0, 1};
};

// One LEADER{ block: its connection point and dogleg, and where its lines'
// points begin.
struct LeaderBlock {
  Point3 connection;
  Point3 dogleg;
  // The dogleg vector gives only the direction; its own length is divided out when the path is
  // built.
  double dogleg_length = 0;
  bool has_dogleg = false;
  // An index into MleaderWork::paths; the paths from here to the end belong to this leader, those
  // before it to earlier ones.
  std::size_t first_path = 0;
};

// Meant only for groups directly at context level, because the same codes have other meanings
// deeper down: 11 is the text normal here but the dogleg inside a leader, and 304 is the text here
// but opens a line there.
void read_text_group(const EntityRecord& entity, std::size_t i, MleaderText& text) {
  const Group& group = entity[i];
  switch (group.code) {
    case 41: text.height = group_number(group); break;
    case 140: text.arrow_size = group_number(group); break;
    // Stays true once any group 290 is nonzero, whereas the other fields take the last value read.
    case 290: text.has_text = text.has_text || group_number(group) != 0; break;
    case 296: text.has_block = group_number(group) != 0; break;
    case 304: text.contents = &group; break;
    case 11: text.normal = point_at(entity, i); break;
    case 12: text.location = point_at(entity, i); break;
    case 13: text.direction = point_at(entity, i); break;
    case 43: text.width = group_number(group); break;
    case 171: text.alignment = static_cast<long>(group_number(group)); break;
    default: break;
  }
}

// Ends a LEADER{ block: every line of it runs on to the connection point,
// and a dogleg is a path of its own.
void end_leader(const LeaderBlock& leader, MleaderWork& work) {
  // The connection point is filled in only when the block closes, since its group may come after
  // the lines.
  for (std::size_t p = leader.first_path; p < work.paths.size(); ++p) work.paths[p].join = leader.connection;
  const double run = length(leader.dogleg);
  // A zero vector has no direction and would divide by zero. With the vector (2, 0, 0) and length
  // 8 the factor is 4, so the dogleg ends 8 units from the connection point.
  if (leader.has_dogleg && leader.dogleg_length > 0 && run > 0) {
    const std::size_t begin = work.points.size();
    work.points.push_back(leader.connection);
    work.paths.push_back(
        {begin, begin + 1, leader.connection + (leader.dogleg_length / run) * leader.dogleg, false});
  }
}

// Reads the context data; returns the index of its "301 }", or
// entity.size() when it does not end.
std::size_t read_context(const EntityRecord& entity, MleaderText& text, MleaderWork& work) {
  // The storage still holds the previous multileader, whose lines would otherwise be drawn again.
  work.points.clear();
  work.paths.clear();
  enum { kContext, kLeader, kLine } place = kContext;
  LeaderBlock leader;
  std::size_t i = find_group(entity, 0, 300, kContextStart);
  for (++i; i < entity.size(); ++i) {
    const Group& group = entity[i];
    // Ends the walk only at context level; a 301 inside a leader or a line is passed over.
    if (place == kContext && group.code == 301) return i;
    if (place == kContext && group.code == 302 && group.value() == kLeaderStart) {
      place = kLeader;
      leader = LeaderBlock{};
      leader.first_path = work.paths.size();
    } else if (place == kContext) {
      read_text_group(entity, i, text);
    } else if (place == kLeader && group.code == 304 && group.value() == kLineStart) {
      place = kLine;
      // Starts as an empty range at the end of the shared point list. Its join is a placeholder
      // until end_leader sets it.
      work.paths.push_back({work.points.size(), work.points.size(), {}, true});
    } else if (place == kLeader && group.code == 303) {
      end_leader(leader, work);
      place = kContext;
    } else if (place == kLeader) {
      if (group.code == 10) leader.connection = point_at(entity, i);
      if (group.code == 11) leader.dogleg = point_at(entity, i);
      if (group.code == 40) leader.dogleg_length = group_number(group);
      if (group.code == 291) leader.has_dogleg = group_number(group) != 0;
    } else if (group.code == 305 && group.value() == kBlockEnd) {
      place = kLeader;
    } else if (group.code == 10) {
      work.points.push_back(point_at(entity, i));
      // The open line is the last path, and its points are appended without a gap, so moving its
      // end is enough to take in the new point.
      work.paths.back().end = work.points.size();
    }
  }
  return entity.size();
}

bool text_placeable(const MleaderText& text) {
  // Without text the remaining fields do not matter. With text, the normal must be +Z or -Z, so
  // text in a tilted plane sends the whole entity to the other file.
  return !text.has_text || (text.contents != nullptr && text.height > 0 && is_finite(text.location) &&
                            is_finite(text.direction) && z_extrusion_sign(text.normal) != 0);
}

// The multileader's text as the MTEXT it is.
void build_text(const EntityRecord& entity, const MleaderText& text, EntityRecord& record) {
  record.clear();
  record.add(0, "MTEXT");
  for (int code : {8, 6, 62}) {
    if (const Group* group = entity.find(code)) record.add(code, group->value());
  }
  char number[40];
  const auto add_real = [&](int code, double value) {
    // Seventeen significant digits let a double be read back exactly, and the longest such number
    // fits easily in the 40 characters.
    std::snprintf(number, sizeof number, "%.17g", value);
    record.add(code, number);
  };
  add_real(10, text.location.x);
  add_real(20, text.location.y);
  add_real(30, text.location.z);
  add_real(40, text.height);
  add_real(41, text.width);
  // A value outside 1 to 3 falls back to 1, so 0 or 7 both give attachment 1.
  const long alignment = text.alignment >= 1 && text.alignment <= 3 ? text.alignment : 1;
  record.add(71, std::to_string(alignment));
  add_real(11, text.direction.x);
  add_real(21, text.direction.y);
  add_real(31, text.direction.z);
  add_real(210, text.normal.x);
  add_real(220, text.normal.y);
  add_real(230, text.normal.z);
  // Relies on text_placeable having ruled out a null contents pointer.
  record.add(1, text.contents->value());
}

bool points_finite(const MleaderWork& work) {
  for (const Point3& p : work.points) {
    if (!is_finite(p)) return false;
  }
  for (const MleaderPath& path : work.paths) {
    if (!is_finite(path.join)) return false;
  }
  return true;
}

// The leader line type (170) that follows the context data: 0 invisible,
// 1 straight (also where absent), 2 splined.
long leader_line_type(const EntityRecord& entity, std::size_t context_end) {
  // Starts at the end of the context data, so a 170 inside it or before it is not taken for the
  // line type.
  for (std::size_t i = context_end; i < entity.size(); ++i) {
    if (entity[i].code == 170) return static_cast<long>(group_number(entity[i]));
  }
  return 1;
}

void write_paths(long line_type, const MleaderText& text, const LaterConversionSettings& settings,
                 MleaderWork& work, LaterOutput& out) {
  // Invisible leaders lose their lines, doglegs and arrowheads alike; the text is written all the
  // same.
  if (line_type == 0) return;
  for (const MleaderPath& path : work.paths) {
    work.path.assign(work.points.begin() + static_cast<long>(path.begin),
                     work.points.begin() + static_cast<long>(path.end));
    work.path.push_back(path.join);
    // A line without points of its own holds only the join. Skipping it also guarantees that
    // path[1] exists for the arrowhead below.
    if (work.path.size() < 2) continue;
    // Only leader lines are splined; a dogleg has no arrowhead and stays straight even with line
    // type 2.
    write_leader_path(work.style, work.path, path.arrowhead && line_type == 2, settings.chord_tolerance,
                      work.leader, out);
    if (path.arrowhead) {
      // The tip is the line's first point, and the direction runs from the second point towards
      // it, so the arrow points away from the text.
      write_arrowhead(work.style, work.path[0], work.path[0] - work.path[1], text.normal, text.arrow_size,
                      out);
    }
  }
}

}  // namespace

bool convert_mleader(const EntityRecord& entity, const EntityRecord& as_read,
                     const LaterConversionSettings& settings, MleaderWork& work, LaterOutput& out) {
  if (entity.name() != "MULTILEADER" && entity.name() != "MLEADER") return false;
  MleaderText text;
  const std::size_t context_end = read_context(entity, text, work);
  // A diverted entity counts as handled and returns true; false is kept for other entity types.
  // Block content is diverted here because only text can be built below.
  if (context_end == entity.size() || text.has_block || !text_placeable(text) || !points_finite(work)) {
    out.divert_entity(as_read);
    return true;
  }
  take_style(entity, work.style);
  write_paths(leader_line_type(entity, context_end), text, settings, work, out);
  if (text.has_text) {
    build_text(entity, text, work.text);
    convert_mtext(work.text, MtextSettings{settings.encoding, nullptr, &as_read}, work.mtext, out);
  }
  return true;
}

}  // namespace travo
