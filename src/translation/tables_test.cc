// Tests of the name tables and code lists and their lookups.
#include "translation/tables.h"

#include <gtest/gtest.h>

#include "translation/options.h"

namespace travo {
namespace {

// Checks the prefix lookups over the name tables and the slot lookup over the code lists. The
// scan, find_name, sets the standard: NameIndex must give the same answer for the same table and
// count.
struct FindCase {
  int count;
  const char* line;
  const std::string_view* table;
  int expected;
};

TEST(FindName, MatchesEntriesByPrefixWithCase) {
  // The count limits the search: "$SPLFRAME" is entry 23, so it is found among 27 entries but not
  // among 23. The line must hold the whole entry, so "$DIMBLK" does not match "$DIMBLK1", while
  // "BLOCKXYZ" matches "BLOCK".
  const FindCase cases[] = {
      {4, "ENTITIES\n", SECTION_NAMES.data(), 3},
      {4, "ENTITIE\n", SECTION_NAMES.data(), -1},
      {4, "entities\n", SECTION_NAMES.data(), -1},
      {4, "HEADER   \n", SECTION_NAMES.data(), 0},
      {23, "$SPLFRAME\n", HEADER_VARIABLES.data(), -1},
      {27, "$SPLFRAME\n", HEADER_VARIABLES.data(), 23},
      {23, "$DIMBLK\n", HEADER_VARIABLES.data(), -1},
      {23, "$DIMBLK2\n", HEADER_VARIABLES.data(), 1},
      {20, "3DFACE\n", DEFAULT_ENTITY_NAMES.data(), 17},
      {20, "POLYLINE\n", DEFAULT_ENTITY_NAMES.data(), 13},
      {20, "BLOCKXYZ\n", DEFAULT_ENTITY_NAMES.data(), 8},
      {20, " LINE\n", DEFAULT_ENTITY_NAMES.data(), -1},
      {4, "UCSX\n", REMOVED_TABLES.data(), 1},
      {0, "HEADER\n", SECTION_NAMES.data(), -1},
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(c.expected, find_name(c.count, c.line, c.table)) << c.line;
    EXPECT_EQ(c.expected, NameIndex(c.count, c.table).find(c.line)) << c.line << " by index";
  }
}

TEST(NameIndex, FindsAsTheScanDoesWhateverTheTableHolds) {
  // The first match wins, not the longest: "ABC" finds "AB" at 0, and "B" finds the empty entry at
  // 2 before its own at 3.
  const std::string_view table[] = {"AB", "A", "", "B", "***", "ABC"};
  const NameIndex index(6, table);
  for (const char* line : {"ABC\n", "AX\n", "B\n", "***\n", "Z\n", ""}) {
    EXPECT_EQ(find_name(6, line, table), index.find(line)) << line;
  }
  // With a count of 2 the empty entry is out of reach, so "Z" finds nothing.
  EXPECT_EQ(1, NameIndex(2, table).find("AX\n"));
  EXPECT_EQ(-1, NameIndex(2, table).find("Z\n"));
}

TEST(FindName, RemovedEntityNameMatchesNothing) {
  Options options;
  options.entity_names[kLine] = "***";
  EXPECT_EQ(-1, find_name(kEntityNameCount, "LINE\n", options.entity_names.data()));
  EXPECT_EQ(kPoint, find_name(kEntityNameCount, "POINT\n", options.entity_names.data()));
  EXPECT_EQ(kLine, find_name(kEntityNameCount, "LINE\n", Options().entity_names.data()));
  EXPECT_EQ(-1, NameIndex(kEntityNameCount, options.entity_names.data()).find("LINE\n"));
  // The replaced entry keeps its index and now answers to a line of three stars.
  EXPECT_EQ(kLine, NameIndex(kEntityNameCount, options.entity_names.data()).find("***\n"));
}

TEST(CodeInList, ReturnsOneBasedSlot) {
  // The last slot of a full list, which has no empty slot to end the scan.
  EXPECT_EQ(8, code_in_list(DIMENSION_DROP_CODES, 36));
  EXPECT_EQ(0, code_in_list(HANDLE_Z_CODES, 30));
  EXPECT_EQ(1, code_in_list(Z_CODES, 30));
  EXPECT_EQ(4, code_in_list(POLYLINE_DROP_CODES, 30));
  EXPECT_EQ(2, code_in_list(FACE_DROP_CODES, 70));
  EXPECT_EQ(0, code_in_list(NO_CODES, 5));
}

}  // namespace
}  // namespace travo
