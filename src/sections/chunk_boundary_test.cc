// Tests of where a stretch of the ENTITIES section may start and stop.
#include "sections/chunk_boundary.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

TEST(ChunkBoundary, OnlyTheExactGroupZeroLineStartsAnEntity) {
  struct Case {
    const char* text;
    bool group_zero;
  };
  // Only " 10" with its newline has the right length of four and fails on its bytes; the other
  // false cases are three, two or five bytes long.
  const Case cases[] = {{"  0\n", true},  {"0\n", false}, {"  0 \n", false},
                        {" 10\n", false}, {"  0", false}, {"  00\n", false}};
  for (const Case& c : cases) {
    Line line;
    line.assign(c.text);
    EXPECT_EQ(c.group_zero, is_group_zero_line(line)) << c.text;
  }
}

TEST(ChunkBoundary, PolylinePartsAreNoPlaceToStartOrStop) {
  struct Case {
    const char* next;
    bool at_start;
  };
  // Six bytes decide: "VERTE" is one short and so counts as no polyline part, while "VERTEXES"
  // matches on its first six.
  const Case cases[] = {{"VERTEX\n  8\n0\n", false}, {"SEQEND\n", false}, {"VERTE", true}, {"LINE\n", true},
                        {"VERTEXES\n", false},       {"", true}};
  for (const Case& c : cases) {
    InputSource file;
    file.open_memory(c.next);
    Line zero;
    zero.assign("  0\n");
    EXPECT_EQ(c.at_start, at_entity_start(zero, file)) << c.next;
    // The dispatcher reads the entity's name from this same position after the check, so the look
    // ahead must not move it.
    EXPECT_EQ(0u, file.offset()) << "looking ahead reads nothing: " << c.next;
  }
  InputSource file;
  file.open_memory("LINE\n");
  Line other;
  other.assign(" 10\n");
  EXPECT_FALSE(at_entity_start(other, file));
}

}  // namespace
}  // namespace travo
