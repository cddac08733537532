// Tests of the code lines of a later drawing's ASCII groups, in the usual
// layout and in any other.
#include "later/drawing_groups.h"

#include <gtest/gtest.h>

#include <string>

#include "stream/fatal_stop.h"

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
    EXPECT_EQ(group.value, "value") << c.line;
    EXPECT_EQ(groups.lines_read(), 2u) << c.line;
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
