// Tests of the dimension variables of the header and of an entity's
// overrides.
#include "later/dimension_overrides.h"

#include <gtest/gtest.h>

#include "later/record_building.h"

namespace travo {
namespace {

using test::RecordBuilder;

// Feeds small hand-built records to the header reader and the override reader, and compares the
// resulting members exactly. The cases cover accepted and refused header values, overrides laid
// over a drawing's values, extended data of another application, and the arrow size under a scale
// of zero.
TEST(DimensionVariablesTest, HeaderVariablesSetTheirMember) {
  DimensionVariables variables;
  EntityRecord unit;
  unit.add(9, "$DIMASZ");
  unit.add(40, "2.5");
  EXPECT_TRUE(read_dimension_variable(unit, variables));
  EXPECT_EQ(variables.arrow_size, 2.5);
  const struct {
    const char* name;
    const char* value;
    bool taken;
  } cases[] = {{"$DIMSCALE", "10", true}, {"$DIMTXT", "3.5", true}, {"$DIMGAP", "0.625", true},
               {"$DIMTAD", "1", true},    {"$DIMASZ", "x", false},  {"$DIMASZ", "inf", false},
               {"$DIMBLK", "1", false},   {"$LTSCALE", "2", false}};
  // All cases write to the same variables as the $DIMASZ unit above, so a refused case that still
  // changed a member would show in the checks after the loop.
  for (const auto& c : cases) {
    EntityRecord unit;
    unit.add(9, c.name);
    unit.add(40, c.value);
    EXPECT_EQ(read_dimension_variable(unit, variables), c.taken) << c.name << " " << c.value;
  }
  EXPECT_EQ(variables.scale, 10);
  EXPECT_EQ(variables.text_height, 3.5);
  EXPECT_EQ(variables.gap, 0.625);
  EXPECT_EQ(variables.text_above, 1);
  // Still the 2.5 of the first unit: neither "x" nor "inf" replaced it.
  EXPECT_EQ(variables.arrow_size, 2.5);
  // 2.5 times the scale of 10 set in the loop.
  EXPECT_EQ(scaled_arrow_size(variables), 25);
}

TEST(DimensionVariablesTest, OverridesInExtendedDataTakePrecedence) {
  DimensionVariables drawing;
  drawing.arrow_size = 2.5;
  drawing.text_height = 2;
  RecordBuilder b("LEADER");
  b.text(8, "0").text(1001, "ACAD").text(1000, "DSTYLE").text(1002, "{");
  // The last pair has 1070 for both its code and its value, so pairs must be told apart by
  // position, not by group code.
  b.integer(1070, 41).real(1040, 0.75).integer(1070, 140).real(1040, 1.25).integer(1070, 77).integer(1070, 1);
  b.text(1002, "}");
  const DimensionVariables variables = dimension_variables(b.record(), drawing);
  EXPECT_EQ(variables.arrow_size, 0.75);
  EXPECT_EQ(variables.text_height, 1.25);
  EXPECT_EQ(variables.text_above, 1);
  EXPECT_EQ(variables.gap, drawing.gap);
  // Extended data of another application sets nothing.
  RecordBuilder other("LEADER");
  // Differs from an ACAD list in the application name; if that name were not checked, the arrow
  // size would become 9.
  other.text(1001, "OTHER").text(1000, "DSTYLE").text(1002, "{").integer(1070, 41).real(1040, 9);
  EXPECT_EQ(dimension_variables(other.record(), drawing).arrow_size, 2.5);
}

TEST(DimensionVariablesTest, ScaleZeroCountsAsOne) {
  DimensionVariables variables;
  variables.scale = 0;
  EXPECT_EQ(scaled_arrow_size(variables), 0.18);
}

}  // namespace
}  // namespace travo
