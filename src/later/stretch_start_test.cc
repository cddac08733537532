// Where a stretch of a later drawing's ENTITIES section may start: ASCII
// lines of any layout, binary groups of each code width, and the texts and
// bytes that only look like a start.
#include "later/stretch_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace travo {
namespace {

struct StartCase {
  const char* name;
  std::string text;
  BinaryLayout layout;
  std::uint64_t hint;
  bool found;
  std::uint64_t start;  // where the group's code begins
};

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text.push_back(static_cast<char>(v));
  return text;
}

// Two-byte code 8, a layer name, code 0 and "LINE", a code 10 and its real.
std::string binary_line_entity() {
  return bytes({8, 0}) + "0" + bytes({0}) + bytes({0, 0}) + "LINE" + bytes({0}) + bytes({10, 0}) +
         std::string(8, '\0');
}

const StartCase kCases[] = {
    {"a padded code line", " 40\n1.0\n  0\nLINE\n  8\n0\n", BinaryLayout::kUnknown, 0, true, 8},
    {"a bare code line with CR LF", "40\r\n1.0\r\n0\r\nCIRCLE\r\n", BinaryLayout::kUnknown, 0, true, 9},
    {"the first line is a piece", "0\nLINE\n  0\nARC\n", BinaryLayout::kUnknown, 0, true, 7},
    {"a start at the hint is not after it", "x\n  0\nLINE\n  0\nARC\n", BinaryLayout::kUnknown, 2, true, 11},
    {"a vertex does not open a stretch", "x\n  0\nVERTEX\n  0\nSEQEND\n  0\nLWPOLYLINE\n",
     BinaryLayout::kUnknown, 0, true, 24},
    {"a value 0 before a code line", "x\n 70\n0\n 10\n1.0\n", BinaryLayout::kUnknown, 0, false, 0},
    {"a name in lower case", "x\n  0\nline\n", BinaryLayout::kUnknown, 0, false, 0},
    {"two-byte codes", binary_line_entity(), BinaryLayout::kRelease13, 0, true, 4},
    {"one-byte codes", bytes({8}) + "0" + bytes({0, 0}) + "ARC" + bytes({0, 10}), BinaryLayout::kRelease12, 0,
     true, 3},
    {"a short name after zeros", bytes({1, 0, 0, 0}) + "B" + bytes({0, 10, 0}), BinaryLayout::kRelease13, 0,
     false, 0},
    {"a known name, no code after it", bytes({1, 0, 0, 0}) + "LINE" + bytes({0, 0xff, 0x7f}),
     BinaryLayout::kRelease13, 0, false, 0},
};

TEST(StretchStart, FindsTheFirstEntityAfterTheHint) {
  for (const StartCase& c : kCases) {
    InputSource file;
    file.open_memory(c.text);
    file.set_text_mode(c.layout == BinaryLayout::kUnknown);
    std::uint64_t start = 0;
    bool found = find_stretch_start(file, c.layout, c.hint, c.text.size(), start);
    EXPECT_EQ(c.found, found) << c.name;
    if (!found || !c.found) continue;
    EXPECT_EQ(c.start, start) << c.name;
    EXPECT_EQ(c.start, file.offset()) << c.name << ": the file stands at the group";
  }
}

TEST(StretchStart, NamesThatMayOpenAStretch) {
  for (const char* name : {"LINE", "LWPOLYLINE", "3DFACE", "ACAD_TABLE", "INSERT"}) {
    EXPECT_TRUE(may_open_stretch(name)) << name;
  }
  for (const char* name : {"VERTEX", "SEQEND", "ATTRIB", "", "123", "Line", "A B"}) {
    EXPECT_FALSE(may_open_stretch(name)) << name;
  }
}

}  // namespace
}  // namespace travo
