// Names looked up in another walk's names: a thread walking a stretch ahead
// maps names exactly as the walk over the whole drawing has, and tells the
// names that walk has not met.
#include "later/drawing_names.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

TEST(DrawingNames, LooksNamesUpInAnotherWalksNames) {
  DrawingNames drawing;
  Group layer{8, "Walls 1"};
  drawing.map_name(NameKind::layer, layer);
  ASSERT_EQ("WALLS_1", layer.value());
  TextLaterOutput reported;
  drawing.report_renamings(reported);

  DrawingNames stretch;
  stretch.look_up_in(drawing);
  struct Case {
    NameKind kind;
    const char* name;
    const char* mapped;
    bool missed;
  };
  const Case cases[] = {
      {NameKind::layer, "Walls 1", "WALLS_1", false},
      {NameKind::layer, "walls 1", "walls 1", true},  // another spelling: the whole walk decides
      {NameKind::layer, "DOORS", "DOORS", true},
      {NameKind::linetype, "Walls 1", "Walls 1", true},
  };
  for (const Case& c : cases) {
    stretch.clear_missed();
    Group group{8, c.name};
    stretch.map_name(c.kind, group);
    EXPECT_EQ(c.mapped, group.value()) << c.name;
    EXPECT_EQ(c.missed, stretch.missed()) << c.name;
  }
  TextLaterOutput stretch_reported;
  stretch.report_renamings(stretch_reported);
  EXPECT_EQ("", stretch_reported.diverted) << "renamings are the whole walk's to report";
  Group unmet{8, "DOORS"};
  drawing.map_name(NameKind::layer, unmet);  // the whole walk's map goes on by itself
  EXPECT_EQ("DOORS", unmet.value());
}

}  // namespace
}  // namespace travo
