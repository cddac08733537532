// Tests of the record that holds one unit of a later-release drawing.
#include "later/entity_record.h"

#include <gtest/gtest.h>

#include <string>

#include "stream/shortest_real.h"

namespace travo {
namespace {

std::string shortest_text(double value) {
  char text[kMaxShortestRealChars];
  return std::string(text, format_shortest_real(text, value));
}

// A real whose text waits to be made gives the formatter's text wherever
// the group goes: copied, taken or read in place.
TEST(GroupTest, RealTextMadeOnDemandFollowsTheGroup) {
  for (double value : {0.1, -1234.5, 1e16, 1.0 / 3.0, 2.5e-300}) {
    Group read;
    read.set_shortest_real(value);
    EXPECT_EQ(value, read.number);
    const Group copy = read;
    Group taken;
    taken.take_from(read);
    EXPECT_EQ(shortest_text(value), copy.value());
    EXPECT_EQ(shortest_text(value), taken.value());
    EXPECT_EQ(value, taken.number);
  }
}

TEST(GroupTest, TextSetOverAWaitingRealIsKept) {
  Group group;
  group.set_shortest_real(2.5);
  group.set_value("LAYER");
  EXPECT_EQ("LAYER", group.value());
  group.set_shortest_real(3.5);
  group.value_to_change().append("1");
  EXPECT_EQ("3.51", group.value());
  EntityRecord record;
  record.add(group);
  record.clear();
  EXPECT_TRUE(record.add(10).value().empty());
  EXPECT_FALSE(record[0].has_number());
}

TEST(EntityRecordTest, FindsGroupsAndReadsNumbers) {
  EntityRecord record;
  record.add(0, "CIRCLE");
  record.add(8, "WALLS");
  record.add(40, " 2.5");
  record.add(62, "7");
  record.add(40, "9");
  record.add(41, "not a number");
  EXPECT_EQ("CIRCLE", record.name());
  EXPECT_EQ("WALLS", record.find(8)->value());
  EXPECT_EQ(nullptr, record.find(10));
  EXPECT_DOUBLE_EQ(2.5, record.real(40, 0));  // the first group of a code counts
  EXPECT_EQ(7, record.integer(62, 256));
  EXPECT_EQ(256, record.integer(63, 256));
  EXPECT_DOUBLE_EQ(1.0, record.real(41, 1.0));
}

TEST(EntityRecordTest, EraseKeepsOrderAndClearKeepsStorage) {
  EntityRecord record;
  for (int code : {0, 5, 100, 8, 100, 10}) record.add(code, std::to_string(code));
  record.erase(2);
  record.erase(3);
  ASSERT_EQ(4u, record.size());
  EXPECT_EQ(0, record[0].code);
  EXPECT_EQ(5, record[1].code);
  EXPECT_EQ(8, record[2].code);
  EXPECT_EQ(10, record[3].code);
  const std::string* storage = &record[0].value();
  record.clear();
  EXPECT_TRUE(record.empty());
  Group& reused = record.add(0);
  EXPECT_EQ(storage, &reused.value());
  EXPECT_TRUE(reused.value().empty());
}

// A value changed in place keeps its value as read: the groups give the
// one, as_read_value the other, until the record is cleared.
TEST(EntityRecordTest, KeepsTheValuesAsReadOfGroupsChangedInPlace) {
  EntityRecord record;
  record.add(0, "ELLIPSE");
  record.add(8, "Walls");
  record.add(7, "Notes");
  record.add(6, "dash dot");
  record.change_keeping_as_read(1, "WALLS");
  record.change_keeping_as_read(3, "DASH_DOT");
  EXPECT_EQ("WALLS", record[1].value());
  EXPECT_EQ("DASH_DOT", record[3].value());
  const char* as_read[] = {"ELLIPSE", "Walls", "Notes", "dash dot"};
  for (std::size_t i = 0; i < record.size(); ++i) EXPECT_EQ(as_read[i], record.as_read_value(i)) << i;
  record.clear();
  record.add(0, "SPLINE");
  record.add(8, "Doors");
  EXPECT_EQ("Doors", record.as_read_value(1));
}

// Groups found in one pass are those find gives one by one: the first
// with each code, nullptr for a code no group has.
TEST(EntityRecordTest, FindsEachCodeAsFindFindsIt) {
  EntityRecord record;
  record.add(0, "ELLIPSE");
  record.add(20, "2.5");
  record.add(10, "1.5");
  record.add(20, "7");
  record.add(210, "0");
  for (const std::array<int, 3>& codes :
       {std::array<int, 3>{10, 20, 30}, std::array<int, 3>{210, 220, 230}, std::array<int, 3>{0, 20, 10}}) {
    const std::array<const Group*, 3> found = record.find_each(codes);
    for (std::size_t k = 0; k < codes.size(); ++k) EXPECT_EQ(record.find(codes[k]), found[k]) << codes[k];
  }
  EXPECT_EQ(2.5, EntityRecord::real_of(record.find_each<1>({20})[0], 0));
  EXPECT_EQ(4, EntityRecord::real_of(nullptr, 4));
  EXPECT_EQ(2, EntityRecord::integer_of(record.find_each<2>({30, 20})[1], 0));  // "2.5", the first 20
  EXPECT_EQ(-1, EntityRecord::integer_of(nullptr, -1));
}

}  // namespace
}  // namespace travo
