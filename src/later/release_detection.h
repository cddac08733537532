// Tells a drawing of a later release (R11 and after) from a Release 10 one
// by what the first bytes of its file show.
#ifndef TRAVO_LATER_RELEASE_DETECTION_H_
#define TRAVO_LATER_RELEASE_DETECTION_H_

#include <cstddef>
#include <string_view>

#include "stream/binary_layout.h"

namespace travo {

// The first release whose drawings the later-release walk reads: R11 and
// R12, whose $ACADVER is AC1009.
constexpr int kFirstLaterRelease = 1009;

// The number of an $ACADVER value ("AC1015" is 1015; blanks around it are
// ignored), or 0 for a value of another form ("AC2.10").
int acadver_release(std::string_view value);

// What the first groups of a drawing show of its release.
struct ReleaseMarks {
  bool has_acadver = false;
  int release = 0;  // the number of its $ACADVER
  // A group 100 (a subclass marker), which only later releases write.
  bool has_subclass_marker = false;
  // Binary groups with 2-byte codes, which only later releases write.
  bool has_two_byte_codes = false;
  // The bytes looked at tell the release: more of them would not change it.
  bool decided = false;

  // A later release: by its binary layout, by its $ACADVER, or, in a
  // drawing without one, by its subclass markers.
  bool is_later() const {
    if (has_two_byte_codes) return true;
    return has_acadver ? release >= kFirstLaterRelease : has_subclass_marker;
  }
};

// Reads the groups of the first bytes of an ASCII drawing, `bytes`, from
// its first line on, as far as they go whole, until they decide the
// release: at the value of $ACADVER; at a group 100 in a drawing without
// one; at the first layer group (8) of the first entity of its BLOCKS or
// ENTITIES section, which later releases write after the entity's subclass
// marker; at a Ctrl-Z or a code line that holds no number. Lines are
// counted as the translation counts them: every other line is a code line,
// in any layout.
ReleaseMarks scan_ascii_start(std::string_view bytes);

// The same for the `size` bytes after the sentinel of a binary drawing,
// read group by group as far as they decode whole. Sets `layout` to the
// layout in which the drawing's groups are to be read: the one its first
// group and its $ACADVER show, or, in a drawing with 1-byte codes without
// $ACADVER, that of the later releases when it holds a group 100.
ReleaseMarks scan_binary_start(const unsigned char* data, std::size_t size, BinaryLayout& layout);

}  // namespace travo

#endif  // TRAVO_LATER_RELEASE_DETECTION_H_
