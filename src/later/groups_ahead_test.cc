// Tests of the groups read ahead of the walk: the same groups, and the same
// stop at the same group, as DrawingGroups read in place.
#include "later/groups_ahead.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stream/fatal_stop.h"

namespace travo {
namespace {

struct Reading {
  std::vector<std::pair<int, std::string>> groups;
  std::string stop;  // the message of the stop that ended the reading
};

// Reads `drawing` group by group up to the stop at its end, in place or
// through GroupsAhead.
Reading read_drawing(const std::string& drawing, BinaryLayout layout, bool ahead) {
  InputSource file;
  file.open_memory(drawing);
  DrawingGroups groups(file);
  if (layout != BinaryLayout::kUnknown) groups.read_binary(layout);
  std::optional<GroupsAhead> reader;
  if (ahead) reader.emplace(groups);
  Reading reading;
  Group group;
  try {
    for (;;) {
      if (ahead) {
        reader->read(group);
      } else {
        groups.read(group);
      }
      reading.groups.emplace_back(group.code, group.value());
    }
  } catch (const FatalStop& stop) {
    reading.stop = stop.message;
  }
  return reading;
}

// A group of the 2-byte-code binary layout with a string value.
std::string binary_string_group(int code, const std::string& value) {
  std::string bytes{static_cast<char>(code & 0xff), static_cast<char>(code >> 8)};
  return bytes + value + '\0';
}

std::string many_groups(bool binary, int count, std::size_t value_length) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string value = std::to_string(i) + std::string(value_length, 'x');
    text += binary ? binary_string_group(1, value) : "  1\n" + value + "\n";
  }
  return text;
}

TEST(GroupsAheadTest, GivesTheGroupsAndTheStopOfTheDrawing) {
  const std::string invalid_code = binary_string_group(1, "before") + std::string("\xff\x7f", 2) + "x";
  const struct {
    const char* what;
    std::string drawing;
    BinaryLayout layout;
  } cases[] = {
      {"binary, many batches", many_groups(true, 20000, 3), BinaryLayout::kRelease13},
      {"ascii, values longer than a batch holds", many_groups(false, 12, 100 * 1024), BinaryLayout::kUnknown},
      {"binary, a group that does not decode", invalid_code, BinaryLayout::kRelease13},
      {"ascii, a code line that is no number", "  1\na\nxyz\nb\n", BinaryLayout::kUnknown},
      {"nothing at all", "", BinaryLayout::kRelease13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reading in_place = read_drawing(c.drawing, c.layout, false);
    Reading ahead = read_drawing(c.drawing, c.layout, true);
    EXPECT_FALSE(in_place.stop.empty());
    EXPECT_EQ(ahead.stop, in_place.stop);
    EXPECT_EQ(ahead.groups, in_place.groups);
  }
}

TEST(GroupsAheadTest, LetsGoOfADrawingReadInPart) {
  InputSource file;
  file.open_memory(many_groups(true, 50000, 3));
  DrawingGroups groups(file);
  groups.read_binary(BinaryLayout::kRelease13);
  auto reader = std::make_unique<GroupsAhead>(groups);
  Group group;
  reader->read(group);
  EXPECT_EQ(group.value(), "0xxx");
  reader.reset();  // the thread, waiting on full batches, ends
}

}  // namespace
}  // namespace travo
