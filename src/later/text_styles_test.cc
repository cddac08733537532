// Tests of the table of text style width factors.
#include "later/text_styles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace travo {
namespace {

// Fills a fresh table in each test and reads the factors back through width_factor.
TEST(TextStyleWidthsTest, FindsFactorsWithoutRegardToCase) {
  TextStyleWidths styles;
  styles.add("Narrow", 0.75);
  styles.add("WIDE", 1.5);
  EXPECT_EQ(0.75, styles.width_factor("NARROW"));
  EXPECT_EQ(0.75, styles.width_factor("narrow"));
  EXPECT_EQ(1.5, styles.width_factor("wide"));
  EXPECT_EQ(1.0, styles.width_factor("STANDARD"));
  // NARRO is the start of the recorded Narrow, so this fails if names of different lengths could
  // match.
  EXPECT_EQ(1.0, styles.width_factor("NARRO"));
}

TEST(TextStyleWidthsTest, ALaterEntryReplacesAnEarlierOne) {
  TextStyleWidths styles;
  styles.add("Notes", 0.8);
  styles.add("NOTES", 1.2);
  EXPECT_EQ(1.2, styles.width_factor("notes"));
}

TEST(TextStyleWidthsTest, FactorsThatDrawNoWidthCountAsOne) {
  TextStyleWidths styles;
  styles.add("ZERO", 0.0);
  styles.add("NEGATIVE", -2.0);
  styles.add("NAN", NAN);
  // Infinity passes the test for a factor above 0, so this entry is the one that needs the
  // isfinite test.
  styles.add("HUGE", INFINITY);
  for (const char* name : {"ZERO", "NEGATIVE", "NAN", "HUGE"})
    EXPECT_EQ(1.0, styles.width_factor(name)) << name;
}

}  // namespace
}  // namespace travo
