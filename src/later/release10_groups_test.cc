// Tests of the removal of the later releases' groups: copying only the
// groups that stay leaves what removing the others in place leaves.
#include "later/release10_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "later/later_test_support.h"

namespace travo {
namespace {

// Records are compared as lists of codes and owned texts, in order. One test runs the in-place
// removal and the copy on the same input and demands equal lists, which shows agreement but not
// which groups are right. The other therefore spells out the groups it expects.
std::vector<std::pair<int, std::string>> groups_of(const EntityRecord& record) {
  std::vector<std::pair<int, std::string>> groups;
  for (const Group& group : record) groups.emplace_back(group.code, group.value());
  return groups;
}

TEST(Release10GroupsTest, CopyKeepsWhatRemovalKeeps) {
  // The first record keeps its codes 0, 5, 8 (only the one outside the braces), 10 and 999. In the
  // third, the stray "}" changes nothing, but two lists open and one closes, so the depth is still
  // 1 at code 20 and only 9 and 10 stay.
  const EntityRecord records[] = {
      test::make_record({{0, "LINE"},
                         {5, "2A"},
                         {330, "1F"},
                         {100, "AcDbEntity"},
                         {8, "0"},
                         {102, "{ACAD_REACTORS"},
                         {330, "20"},
                         {8, "inside"},
                         {102, "}"},
                         {48, "2.0"},
                         {10, "1"},
                         {1001, "APP"},
                         {999, "note"}}),
      test::make_record({{0, "SEQEND"}}),
      test::make_record(
          {{9, "$EXTMIN"}, {102, "}"}, {10, "0"}, {102, "{A"}, {102, "{B"}, {102, "}"}, {20, "1"}}),
      EntityRecord(),
  };
  for (const EntityRecord& record : records) {
    SCOPED_TRACE(std::string(record.name()));
    EntityRecord removed = record;
    remove_later_groups(removed, {48});
    // The target starts with a group of its own, so a copy that failed to clear it would differ.
    EntityRecord copied = test::make_record({{1, "left over"}});
    copy_release10_groups(record, copied, {48});
    EXPECT_EQ(groups_of(copied), groups_of(removed));
  }
}

TEST(Release10GroupsTest, CopyLeavesTheGroupsOfRelease10) {
  EntityRecord copied;
  // Code 370 goes by its number, 5 and 48 only because they are listed.
  copy_release10_groups(
      test::make_record({{0, "LINE"}, {5, "2A"}, {8, "0"}, {62, "1"}, {48, "2"}, {370, "-1"}}), copied,
      {5, 48});
  EXPECT_EQ(groups_of(copied), groups_of(test::make_record({{0, "LINE"}, {8, "0"}, {62, "1"}})));
}

}  // namespace
}  // namespace travo
