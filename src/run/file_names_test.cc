// Tests of the file-name helpers.
#include "run/file_names.h"

#include <gtest/gtest.h>

namespace travo {
namespace {

// Checks the name helpers on plain strings, without touching the disk. Each extension case gives
// the resulting name and the length returned, which is the one before anything was appended.
TEST(EnsureExtension, AppendsUnlessPresent) {
  struct Case {
    const char* name;
    const char* result;
    int length;
  };
  // "ab" is shorter than the extension, so no characters are compared; ".DXF" is the extension
  // alone and stays as it is.
  const Case cases[] = {{"PLAN", "PLAN.DXF", 4},
                        {"PLAN.DXF", "PLAN.DXF", 8},
                        {"plan.dxf", "plan.dxf", 8},
                        {"PLAN.OLD", "PLAN.OLD.DXF", 8},
                        {"A", "A.DXF", 1},
                        {"ab", "ab.DXF", 2},
                        {"", "", 0},
                        {".DXF", ".DXF", 4}};
  for (const Case& c : cases) {
    std::string name = c.name;
    EXPECT_EQ(c.length, ensure_extension(name, ".DXF")) << c.name;
    EXPECT_EQ(c.result, name) << c.name;
  }
}

TEST(NoncompatibleName, ReplacesTheLastThreeCharacters) {
  EXPECT_EQ("PLAN.del", noncompatible_name_for("PLAN.DXF"));
  EXPECT_EQ("REL_9.del", noncompatible_name_for("REL_9.DXF"));
  EXPECT_EQ("plan.del", noncompatible_name_for("plan.dxf"));
  // The dot in the folder name plays no part, since only the last three characters are replaced.
  EXPECT_EQ("/tmp/a.b/x.del", noncompatible_name_for("/tmp/a.b/x.DXF"));
}

TEST(UpperCase, OnlyLetters) { EXPECT_EQ("/TMP/PLAN_9.DXF", upper_case("/tmp/plan_9.dxf")); }

}  // namespace
}  // namespace travo
