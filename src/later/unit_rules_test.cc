// The names of an entity of a later type mapped in place for the
// conversions, the entity as read kept for the non-compatible file.
#include "later/unit_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace travo {
namespace {

// Checks map_entity_names on small records that record_of builds from pairs of code and value.
// Each test maps a record against a DrawingNames and then looks at one side of the result: the
// texts written as drawing and as diverted, the renamings reported, or whether a lookup missed.
// Mapping has to come before writing, as both texts are taken from the same entity.
EntityRecord record_of(const std::vector<std::pair<int, const char*>>& groups) {
  EntityRecord record;
  for (const auto& [code, value] : groups) record.add(code, value);
  return record;
}

TEST(MapEntityNames, MapsNamesInPlaceAndDivertsTheEntityAsRead) {
  struct Case {
    const char* why;
    std::vector<std::pair<int, const char*>> groups;
    const char* mapped;
    const char* as_read;
  };
  // The first row has an empty text style, which must stay empty. In the last, "Walls 1" and
  // "walls 1" both become WALLS_1, yet each is diverted in its own spelling.
  const Case cases[] = {
      {"names that stay",
       {{0, "ELLIPSE"}, {8, "WALLS"}, {7, ""}, {10, "1.5"}},
       "  0\nELLIPSE\n  8\nWALLS\n  7\n\n 10\n1.5\n",
       "  0\nELLIPSE\n  8\nWALLS\n  7\n\n 10\n1.5\n"},
      {"every kind of name",
       {{0, "MTEXT"}, {7, "my style"}, {8, "Walls 1"}, {6, "dash dot"}, {1, "a b"}},
       "  0\nMTEXT\n  7\nMY_STYLE\n  8\nWALLS_1\n  6\nDASH_DOT\n  1\na b\n",
       "  0\nMTEXT\n  7\nmy style\n  8\nWalls 1\n  6\ndash dot\n  1\na b\n"},
      {"a name given twice",
       {{0, "SPLINE"}, {8, "Walls 1"}, {40, "2.0"}, {8, "walls 1"}},
       "  0\nSPLINE\n  8\nWALLS_1\n 40\n2.0\n  8\nWALLS_1\n",
       "  0\nSPLINE\n  8\nWalls 1\n 40\n2.0\n  8\nwalls 1\n"},
  };
  for (const Case& c : cases) {
    EntityRecord entity = record_of(c.groups);
    // Fresh names for each case keep the renamings of one from reaching the next.
    DrawingNames names;
    map_entity_names(entity, names);
    TextLaterOutput out;
    out.entity(entity);
    out.divert_entity(entity);
    EXPECT_EQ(c.mapped, out.drawing) << c.why;
    EXPECT_EQ(c.as_read, out.diverted) << c.why;
  }
}

TEST(MapEntityNames, NotesRenamingsLayersFirstWhereverTheGroupsStand) {
  // The linetype stands before the layer here, yet the report below must give the layer first.
  EntityRecord entity = record_of({{0, "ELLIPSE"}, {6, "dash dot"}, {8, "Walls 1"}});
  DrawingNames names;
  map_entity_names(entity, names);
  TextLaterOutput reported;
  names.report_renamings(reported);
  EXPECT_EQ(
      "999\nrenamed layer 'Walls 1' to 'WALLS_1'\n"
      "999\nrenamed linetype 'dash dot' to 'DASH_DOT'\n",
      reported.diverted);
}

TEST(MapEntityNames, LooksNamesUpInTheWholeWalksNames) {
  DrawingNames drawing;
  Group layer{8, "Walls 1"};
  drawing.map_name(NameKind::layer, layer);
  DrawingNames stretch;
  stretch.look_up_in(drawing);
  EntityRecord met = record_of({{0, "ELLIPSE"}, {8, "Walls 1"}});
  map_entity_names(met, stretch);
  EXPECT_EQ("WALLS_1", met[1].value());
  // Checked before the second entity, whose unknown layer turns missed() true.
  EXPECT_FALSE(stretch.missed());
  EntityRecord unmet = record_of({{0, "ELLIPSE"}, {8, "Doors"}});
  map_entity_names(unmet, stretch);
  // "Doors" was never given to `drawing`, so it stays as read.
  EXPECT_EQ("Doors", unmet[1].value());
  EXPECT_TRUE(stretch.missed());
}

}  // namespace
}  // namespace travo
