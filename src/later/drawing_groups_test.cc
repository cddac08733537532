// Tests of the code lines of a later drawing's ASCII groups, in the usual
// layout and in any other.
#include "later/drawing_groups.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "stream/fatal_stop.h"
#include "stream/format.h"

namespace travo {
namespace {

struct CodeCase {
  const char* line;
  int code;
};

TEST(DrawingGroupsTest, CodeLinesInAnyLayoutReadAsTheirNumber) {
  const CodeCase cases[] = {
      {"  0\n", 0},     {" 10\n", 10},      {"999\n", 999}, {"0\n", 0},     {"  10\n", 10},
      {" 010\n", 10},   {"010\n", 10},      {"10 \n", 10},  {"\t10\n", 10}, {" 10\r\n", 10},
      {"1071\n", 1071}, {"  1071\n", 1071}, {" 0 5\n", 0},  {"  00\n", 0},  {"-1\n", -1},
  };
  for (const CodeCase& c : cases) {
    InputSource file;
    file.open_memory(std::string(c.line) + "value\n  0\nEOF\n");
    DrawingGroups groups(file);
    Group group;
    groups.read(group);
    EXPECT_EQ(group.code, c.code) << c.line;
    EXPECT_EQ(group.value(), "value") << c.line;
    EXPECT_EQ(groups.lines_read(), 2u) << c.line;
  }
}

// Groups of many line layouts read through buffers of many lengths, so
// that lines lie whole in the bytes held, run past them or past a line's
// room: every value reads as its line without its line end, every code as
// its number, and the lines are counted.
TEST(DrawingGroupsTest, ValueLinesReadWholeThroughAnyBuffer) {
  const std::vector<std::string> values = {"",
                                           "1.5",
                                           "Walls 1",
                                           std::string(15, 'a'),
                                           std::string(16, 'b'),
                                           std::string(17, 'c'),
                                           "a\rb",
                                           "ends in a blank ",
                                           std::string(kMaxLineChars - 1, 'd'),
                                           std::string(kMaxLineChars, 'e'),
                                           std::string(300, 'f')};
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const char* end = i % 2 == 0 ? "\n" : "\r\n";
    text += (i % 3 == 0 ? " 10" : "  8") + std::string(end) + values[i] + end;
  }
  text += "  0\r\nEOF\n";
  char path[] = "/tmp/travo-groups-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  InputSource file;
  ASSERT_TRUE(file.open_file(path));
  for (std::size_t buffer :
       {std::size_t{5}, std::size_t{16}, std::size_t{23}, std::size_t{64}, std::size_t{4096}}) {
    InputSource view;
    view.open_view(file, 0, buffer);
    DrawingGroups groups(view);
    Group group;
    for (std::size_t i = 0; i < values.size(); ++i) {
      groups.read(group);
      EXPECT_EQ(group.code, i % 3 == 0 ? 10 : 8) << buffer << " " << i;
      EXPECT_EQ(group.value(), values[i]) << buffer << " " << i;
      EXPECT_EQ(groups.lines_read(), 2 * (i + 1)) << buffer << " " << i;
    }
    groups.read(group);
    EXPECT_EQ(group.code, 0) << buffer;
    EXPECT_EQ(group.value(), "EOF") << buffer;
  }
  std::remove(path);
}

// A Ctrl-Z ends an ASCII drawing: a value line that it cuts ends there.
TEST(DrawingGroupsTest, CtrlZEndsTheValueItCuts) {
  InputSource file;
  file.open_memory(std::string("  1\nab") + kCtrlZ + "cd\n  0\nEOF\n");
  DrawingGroups groups(file);
  Group group;
  groups.read(group);
  EXPECT_EQ(group.code, 1);
  EXPECT_EQ(group.value(), "ab");
}

// A binary drawing's real carries its number beside its text where the
// number is normal, and reads back from the text as that number; zeros,
// and subnormal numbers are left to be read from their text.
TEST(DrawingGroupsTest, BinaryRealsCarryTheNumberTheirTextReadsAs) {
  const double reals[] = {1.5, -2.75, 4470.622882, 0.11225426395281933, 1e-300, 1e300, 0.0, -0.0, 1e-310};
  std::string bytes;
  for (double real : reals) {
    bytes.push_back(10);  // code 10: a real in the Release 10 layout
    char raw[sizeof real];
    std::memcpy(raw, &real, sizeof real);
    bytes.append(raw, sizeof raw);
  }
  InputSource file;
  file.open_memory(bytes);
  file.set_text_mode(false);
  DrawingGroups groups(file);
  groups.read_binary(BinaryLayout::kRelease10);
  for (double real : reals) {
    Group group;
    groups.read(group);
    EXPECT_EQ(group.code, 10);
    EXPECT_EQ(group.has_number(), std::isnormal(real)) << group.value();
    if (!group.has_number()) continue;
    EXPECT_EQ(group.number, real) << group.value();
    EXPECT_EQ(std::strtod(group.value().c_str(), nullptr), real) << group.value();
  }
}

TEST(DrawingGroupsTest, ALineWithoutANumberWhereACodeStandsStopsTheRun) {
  for (const char* line : {"abc\n", " a0\n", "   \n"}) {
    InputSource file;
    file.open_memory(std::string(line) + "value\n");
    DrawingGroups groups(file);
    Group group;
    try {
      groups.read(group);
      ADD_FAILURE() << line << " read as " << group.code;
    } catch (const FatalStop& stop) {
      EXPECT_STREQ(stop.message, "INVALID GROUP CODE") << line;
    }
  }
}

}  // namespace
}  // namespace travo
