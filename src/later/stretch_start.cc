// Finding the start of a stretch of a later drawing's ENTITIES section.
#include "later/stretch_start.h"

#include <cstddef>

namespace travo {
namespace {

// Longer lines are neither a group code 0 nor an entity's name.
constexpr std::size_t kLongestName = 32;

// The entity types a binary stretch may start at: in binary groups, a
// byte pattern of a code 0 and a name is found in values far more often
// than in text, so only known names count there.
constexpr std::string_view kKnownEntityNames[] = {
    "3DFACE",    "3DLINE",    "3DSOLID",   "ACAD_TABLE", "ARC",      "ARC_DIMENSION", "ATTDEF", "BODY",
    "CIRCLE",    "DIMENSION", "ELLIPSE",   "ENDSEC",     "HATCH",    "HELIX",         "IMAGE",  "INSERT",
    "LEADER",    "LIGHT",     "LINE",      "LWPOLYLINE", "MESH",     "MLINE",         "MTEXT",  "MULTILEADER",
    "OLE2FRAME", "OLEFRAME",  "POINT",     "POLYLINE",   "RAY",      "REGION",        "SHAPE",  "SOLID",
    "SPLINE",    "TEXT",      "TOLERANCE", "TRACE",      "VIEWPORT", "WIPEOUT",       "XLINE",
};

bool is_known_entity_name(std::string_view name) {
  for (std::string_view known : kKnownEntityNames) {
    if (name == known) return true;
  }
  return false;
}

// After the name's NUL stands the code of the entity's next group: one the
// layout has.
bool valid_code_follows(InputSource& file, BinaryLayout layout) {
  const std::size_t code_bytes = has_two_byte_codes(layout) ? 2 : 1;
  if (file.peek(code_bytes) < code_bytes) return false;
  const unsigned char* at = reinterpret_cast<const unsigned char*>(file.cursor());
  int code = at[0];
  if (code_bytes == 2) {
    code = static_cast<std::int16_t>(at[0] | (at[1] << 8));
  } else if (has_code_escape(layout) && code == kCodeEscape) {
    return true;
  }
  return binary_value_type(code, layout) != BinaryValueType::kInvalid;
}

bool is_name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// One line of ASCII text, its first kLongestName + 1 bytes kept.
struct HeldLine {
  char text[kLongestName + 1];
  std::size_t length = 0;
  std::uint64_t offset = 0;
  bool too_long = false;
  bool whole = false;  // it began at a line start
  std::string_view view() const { return too_long ? std::string_view() : std::string_view(text, length); }
};

bool find_ascii_start(InputSource& file, std::uint64_t hint, std::uint64_t limit, std::uint64_t& start) {
  HeldLine lines[2];
  int current = 0;
  HeldLine* line = &lines[current];
  line->offset = file.offset();
  for (;;) {
    int c = file.get();
    if (c < 0 || file.offset() > limit + kLongestName + 2) return false;
    if (c != '\n') {
      if (line->length < sizeof line->text) {
        line->text[line->length++] = static_cast<char>(c);
      } else {
        line->too_long = true;
      }
      continue;
    }
    const HeldLine& before = lines[1 - current];
    std::string_view name = trimmed(line->view());
    if (before.whole && before.offset > hint && before.offset <= limit && trimmed(before.view()) == "0" &&
        may_open_stretch(name)) {
      start = before.offset;
      return file.seek(start);
    }
    current = 1 - current;
    line = &lines[current];
    *line = HeldLine();
    line->whole = true;
    line->offset = file.offset();
  }
}

bool find_binary_start(InputSource& file, BinaryLayout layout, std::uint64_t hint, std::uint64_t limit,
                       std::uint64_t& start) {
  const int code_bytes = has_two_byte_codes(layout) ? 2 : 1;
  int zeros = 0;  // zero bytes in a row just before the name
  std::uint64_t name_start = 0;
  char name[kLongestName];
  std::size_t length = 0;
  bool in_name = false;
  for (;;) {
    std::uint64_t at = file.offset();
    int c = file.get();
    if (c < 0 || at > limit + kLongestName + 2) return false;
    if (c == 0) {
      std::uint64_t code_at = name_start - static_cast<std::uint64_t>(code_bytes);
      std::string_view text(name, length);
      if (in_name && code_at > hint && code_at <= limit && may_open_stretch(text) &&
          is_known_entity_name(text) && valid_code_follows(file, layout)) {
        start = code_at;
        return file.seek(start);
      }
      in_name = false;
      ++zeros;
      continue;
    }
    if (!in_name && zeros >= code_bytes && is_name_char(static_cast<char>(c))) {
      in_name = true;
      name_start = at;
      length = 0;
    }
    zeros = 0;
    if (!in_name) continue;
    if (length < kLongestName && is_name_char(static_cast<char>(c))) {
      name[length++] = static_cast<char>(c);
    } else {
      in_name = false;
    }
  }
}

}  // namespace

bool may_open_stretch(std::string_view name) {
  if (name.empty() || name.size() > kLongestName) return false;
  bool letter = false;
  for (char c : name) {
    if (!is_name_char(c)) return false;
    if (c >= 'A' && c <= 'Z') letter = true;
  }
  return letter && name != "VERTEX" && name != "SEQEND" && name != "ATTRIB";
}

bool find_stretch_start(InputSource& file, BinaryLayout layout, std::uint64_t hint, std::uint64_t limit,
                        std::uint64_t& start) {
  if (layout == BinaryLayout::kUnknown) return find_ascii_start(file, hint, limit, start);
  return find_binary_start(file, layout, hint, limit, start);
}

}  // namespace travo
