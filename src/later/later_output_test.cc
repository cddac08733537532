// Tests of the text form of the groups the later-release layer writes.
#include "later/later_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace travo {
namespace {

// Code 1071 shows that a code wider than three columns is written whole, and the diverted group
// must leave the drawing text untouched.
TEST(LaterOutputTest, WritesGroupsAndDivertedGroupsApart) {
  TextLaterOutput out;
  EntityRecord record;
  record.add(0, "LINE");
  record.add(8, "0");
  out.entity(record);
  out.real(10, 0.1);
  out.real(20, -2.5e300);
  out.integer(62, -7);
  out.integer(1071, 1234567);
  out.divert(100, "AcDbEntity");
  EXPECT_EQ("  0\nLINE\n  8\n0\n 10\n0.1\n 20\n-2.5e+300\n 62\n-7\n1071\n1234567\n", out.drawing);
  EXPECT_EQ("100\nAcDbEntity\n", out.diverted);
}

TEST(LaterOutputTest, CodeLinesRightJustifiedInThreeColumns) {
  // The codes stand on both sides of each change in width, 9 and 10, 99 and 100, and of the switch
  // to general formatting at 999 and 1000.
  for (int code : {0, 9, 10, 99, 100, 999, 1000, 1071, -1, -5, -10}) {
    std::string text;
    append_group_text(text, code, "v");
    char expected[32];
    std::snprintf(expected, sizeof expected, "%3d\nv\n", code);
    EXPECT_EQ(text, expected) << code;
  }
}

TEST(LaterOutputTest, RealsReadBackAsTheSameDouble) {
  for (double value : {1.0 / 3.0, 123456.789, -0.0, 1e-300, 4.940656458412465e-324}) {
    TextLaterOutput out;
    out.real(40, value);
    // Cuts off the four characters of " 40\n" and the last newline: for 1e-300 the text has 11
    // characters, and 6 remain.
    std::string text = out.drawing.substr(4, out.drawing.size() - 5);
    EXPECT_EQ(value, std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace travo
