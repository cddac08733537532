// Tests of the Release 2000 drawings that the generator writes.
#include "later_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {
namespace {

// Builds a whole drawing in memory: the sink gets no file, and the bytes come back through
// sink.text(). Tests that also need the entity counts call write_later_drawing themselves.
std::string drawing(Mix mix, std::uint64_t seed, std::uint64_t size, Encoding encoding = Encoding::ascii) {
  GroupSink sink(nullptr, encoding, LineEnd::lf, Layout::release2000);
  write_later_drawing(sink, mix, seed, size);
  return sink.text();
}

// The (code, value) groups of ASCII DXF text with LF line ends.
std::vector<std::pair<int, std::string>> groups_of(const std::string& text) {
  std::vector<std::pair<int, std::string>> groups;
  std::size_t at = 0;
  // Each turn takes two lines. For "  0\nSECTION\n" code_end is 3 and value_end 11, so the value
  // is the 7 characters from 4 and the next group starts at 12. The text must end with a value's
  // LF, because npos + 1 wraps to 0 and the scan would start over.
  while (at < text.size()) {
    std::size_t code_end = text.find('\n', at);
    std::size_t value_end = text.find('\n', code_end + 1);
    // atoi skips the blanks that pad a short code.
    groups.emplace_back(std::atoi(text.substr(at, code_end - at).c_str()),
                        text.substr(code_end + 1, value_end - code_end - 1));
    at = value_end + 1;
  }
  return groups;
}

TEST(LaterDrawingTest, TheSameArgumentsGiveTheSameBytes) {
  EXPECT_EQ(drawing(Mix::curves, 7, 200'000), drawing(Mix::curves, 7, 200'000));
  // Without this, a generator that ignored its seed would pass.
  EXPECT_NE(drawing(Mix::curves, 7, 200'000), drawing(Mix::curves, 8, 200'000));
  EXPECT_EQ(drawing(Mix::plain, 7, 200'000, Encoding::binary),
            drawing(Mix::plain, 7, 200'000, Encoding::binary));
}

TEST(LaterDrawingTest, EndsNearTheSizeAskedFor) {
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    std::string text = drawing(Mix::plain, 3, 500'000, encoding);
    // The last entity may run past the size by the bytes of one polyline.
    EXPECT_GT(text.size(), 495'000u);
    EXPECT_LT(text.size(), 505'000u);
  }
}

TEST(LaterDrawingTest, CurvesAreMostOfTheCurvesMix) {
  GroupSink sink(nullptr, Encoding::ascii, LineEnd::lf, Layout::release2000);
  std::map<std::string, std::uint64_t> counts = write_later_drawing(sink, Mix::curves, 5, 300'000);
  std::uint64_t curves = 0;
  for (const char* name : {"LWPOLYLINE", "ELLIPSE", "SPLINE", "MTEXT"}) {
    // A kind that was never written reads as 0 through operator[], so it fails here by name.
    EXPECT_GT(counts[name], 0u) << name;
    curves += counts[name];
  }
  std::uint64_t others = counts["LINE"] + counts["CIRCLE"] + counts["ARC"] + counts["TEXT"];
  // Curves must exceed four fifths of these eight kinds together: 801 against 199 passes, 800
  // against 200 does not.
  EXPECT_GT(curves, 4 * others);
}

// Handles are unique and below $HANDSEED, and every owner is a handle of
// the drawing (or 0, the owner of the tables and the root dictionary).
TEST(LaterDrawingTest, HandlesAreUniqueBelowTheSeedAndOwnersExist) {
  auto groups = groups_of(drawing(Mix::plain, 11, 300'000));
  std::set<std::string> handles;
  unsigned long long seed = 0;
  // The seed is found in a pass of its own, before any handle is compared with it. If the variable
  // were absent, seed would stay 0 and each comparison would fail.
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
    if (groups[i] == std::make_pair(9, std::string("$HANDSEED")))
      seed = std::stoull(groups[i + 1].second, nullptr, 16);
  }
  for (std::size_t i = 1; i < groups.size(); ++i) {
    const auto& [code, value] = groups[i];
    // DIMSTYLE entries carry their handle in group 105 instead of 5. The value of $HANDSEED is
    // itself a group 5 but names no object.
    if ((code == 5 || code == 105) && groups[i - 1].second != "$HANDSEED") {
      EXPECT_TRUE(handles.insert(value).second) << "handle " << value << " given twice";
      EXPECT_LT(std::stoull(value, nullptr, 16), seed) << "handle " << value;
    }
  }
  // Keeps the test from passing on a drawing with few or no handles.
  ASSERT_GT(handles.size(), 1000u);
  // Runs after all handles are collected, since an owner may stand later in the file than what
  // refers to it. The match is by text, so both must be spelled alike.
  for (const auto& [code, value] : groups) {
    if (code == 330 || code == 350) {
      EXPECT_TRUE(value == "0" || handles.count(value)) << "owner " << value;
    }
  }
}

TEST(LaterDrawingTest, HoldsTheSectionsAndTablesOfRelease2000) {
  auto groups = groups_of(drawing(Mix::plain, 2, 100'000));
  std::vector<std::string> sections, tables;
  for (std::size_t i = 1; i < groups.size(); ++i) {
    if (groups[i].first != 2) continue;
    // Group 2 also names other things, so only one directly after SECTION or TABLE counts.
    if (groups[i - 1].second == "SECTION") sections.push_back(groups[i].second);
    if (groups[i - 1].second == "TABLE") tables.push_back(groups[i].second);
  }
  // Comparing whole vectors also checks the order and rules out repeats.
  EXPECT_EQ((std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}),
            sections);
  EXPECT_EQ((std::vector<std::string>{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE",
                                      "BLOCK_RECORD"}),
            tables);
  // Group 3 follows SECTION, HEADER and the variable's name, so the version has to be the first
  // header variable.
  EXPECT_EQ(std::make_pair(1, std::string("AC1015")), groups[3]);
  EXPECT_EQ(std::make_pair(0, std::string("EOF")), groups.back());
}

}  // namespace
}  // namespace bench
