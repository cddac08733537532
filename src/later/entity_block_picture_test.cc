// Tests of tables and later dimensions as INSERTs of their blocks.
#include "later/entity_block_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_point;
using test::group_value;
using test::ReadEntity;
using test::RecordBuilder;

// Feeds built dimension and table records to convert_block_picture and checks which of three
// outcomes follows. A record may be left alone, may become one INSERT of its block, or may be
// taken with nothing drawn and its groups sent to the diverted text. dimension() and the table
// builders make the input, convert() runs one record and gathers the result, and expect_insert()
// checks the INSERT against the layer and colour that the builders set.
struct Converted {
  bool taken;
  std::vector<ReadEntity> drawing;
  std::string diverted;
};

// The same record serves as the converted and the as-read entity, and work and output are new for
// each call, so no test depends on an earlier one.
Converted convert(const EntityRecord& record, DrawingNames* names = nullptr,
                  const BlockNames* blocks = nullptr) {
  LaterConversionSettings settings;
  settings.names = names;
  settings.blocks = blocks;
  BlockPictureWork work;
  TextLaterOutput out;
  const bool taken = convert_block_picture(record, record, settings, work, out);
  return {taken, test::read_entities(out.drawing), out.diverted};
}

RecordBuilder dimension(const char* name, long kind, const Point3& block_base = {0, 0, 0}) {
  RecordBuilder b(name);
  b.text(5, "3C").text(100, "AcDbEntity").text(8, "DIMS").text(62, "2").text(100, "AcDbDimension");
  b.text(2, "*D7").point(10, {5, 1, 0}).point(11, {3, 2, 0}).point(12, block_base).integer(70, kind);
  b.text(3, "Standard").point(13, {1, 1, 0}).point(14, {4, 1, 0});
  return b;
}

// The ASSERT lines come first because drawing[0] exists only when exactly one entity was written.
// Layer DIMS and colour 2 must match what the record builders put in.
void expect_insert(const Converted& c, const std::string& block, const Point3& at) {
  ASSERT_TRUE(c.taken);
  ASSERT_EQ(c.drawing.size(), 1u);
  const ReadEntity& insert = c.drawing[0];
  EXPECT_EQ(insert.front().second, "INSERT");
  EXPECT_EQ(group_value(insert, 2), block);
  EXPECT_EQ(distance(entity_point(insert, 10), at), 0);
  EXPECT_EQ(group_value(insert, 8), "DIMS");
  EXPECT_EQ(group_value(insert, 62), "2");
}

TEST(BlockPictureTest, ArcDimensionIsAnInsertOfItsBlockAtTheOrigin) {
  expect_insert(convert(dimension("ARC_DIMENSION", 5).record()), "*D7", {0, 0, 0});
  expect_insert(convert(dimension("LARGE_RADIAL_DIMENSION", 9).record()), "*D7", {0, 0, 0});
}

TEST(BlockPictureTest, DimensionKindsOfLaterReleasesAreInserts) {
  // The kind sits below the flag bits: 6 | 32 | 64 is 102 and still counts as kind 6, as 5 | 32 =
  // 37 counts as kind 5.
  expect_insert(convert(dimension("DIMENSION", 6 | 32 | 64).record()), "*D7", {0, 0, 0});
  expect_insert(convert(dimension("DIMENSION", 5 | 32).record()), "*D7", {0, 0, 0});
  for (long kind : {0, 1, 2, 3, 4, 32 | 1, 128 | 3}) {
    const Converted c = convert(dimension("DIMENSION", kind).record());
    EXPECT_FALSE(c.taken) << kind;
    EXPECT_TRUE(c.drawing.empty()) << kind;
  }
}

TEST(BlockPictureTest, InsertStandsWhereTheBlockIsDrawnFrom) {
  expect_insert(convert(dimension("ARC_DIMENSION", 5, {2.5, -1, 0}).record()), "*D7", {2.5, -1, 0});
}

TEST(BlockPictureTest, BlockNamesAsReadAreTheNamesTheBlocksGot) {
  DrawingNames names;
  Group block{2, "*T12"};
  names.map_name(NameKind::block, block);  // as the BLOCKS section maps it
  const std::string table_block = block.value();
  // Without a changed name, the check below could not tell a mapped block name from the one read.
  EXPECT_NE(table_block, "*T12");
  RecordBuilder table("ACAD_TABLE");
  table.text(8, "DIMS").text(62, "2").text(100, "AcDbBlockReference").text(2, "*T12").point(10, {40, 30, 0});
  table.text(100, "AcDbTable").integer(280, 0).point(11, {1, 0, 0}).integer(91, 3).integer(92, 2);
  expect_insert(convert(table.record(), &names), table_block, {40, 30, 0});
  EXPECT_EQ(group_value(convert(table.record(), &names).drawing[0], 50), "");
}

TEST(BlockPictureTest, TableTurnsToItsDirection) {
  RecordBuilder table("ACAD_TABLE");
  table.text(8, "DIMS").text(62, "2").text(2, "*T3").point(10, {1, 2, 0}).point(11, {0, 1, 0});
  const Converted c = convert(table.record());
  expect_insert(c, "*T3", {1, 2, 0});
  // Direction (0, 1, 0) points along Y, hence 90 degrees; the direction (1, 0, 0) of the test
  // above gives no group 50.
  EXPECT_EQ(test::group_real(c.drawing[0], 50, 0), 90);
}

TEST(BlockPictureTest, SeenFromBelowTheInsertIsMirrored) {
  // With extrusion (0, 0, -1) the entity's X axis is world -X and its Z axis world -Z, while Y
  // stays. Point (3, 0, 1) therefore becomes (-3, 0, -1), and scales 41 and 43 turn negative.
  const Converted c = convert(dimension("ARC_DIMENSION", 5, {3, 0, 1}).point(210, {0, 0, -1}).record());
  expect_insert(c, "*D7", {-3, 0, -1});
  EXPECT_EQ(test::group_real(c.drawing[0], 41, 1), -1);
  EXPECT_EQ(test::group_real(c.drawing[0], 43, 1), -1);
}

TEST(BlockPictureTest, InsertOfABlockTheDrawingLacksIsNotWritten) {
  BlockNames blocks;
  blocks.add("*D7");
  expect_insert(convert(dimension("ARC_DIMENSION", 5).record(), nullptr, &blocks), "*D7", {0, 0, 0});
  BlockNames others;
  others.add("*D8");
  const Converted c = convert(dimension("ARC_DIMENSION", 5).record(), nullptr, &others);
  EXPECT_TRUE(c.taken);
  EXPECT_TRUE(c.drawing.empty());
  EXPECT_NE(c.diverted.find("ARC_DIMENSION"), std::string::npos);
}

TEST(BlockPictureTest, WithoutABlockOrInATiltedPlaneMovedWhole) {
  EntityRecord no_block = dimension("DIMENSION", 6).record();
  // Taking the address through a const reference gives both entries of the loop's list the same
  // pointer type, which its deduction needs.
  const EntityRecord& without_block = no_block;
  no_block.erase(static_cast<std::size_t>(no_block.find(2) - no_block.begin()));
  const EntityRecord tilted = dimension("ARC_DIMENSION", 5).point(210, {0, 1, 1}).record();
  for (const EntityRecord* record : {&without_block, &tilted}) {
    const Converted c = convert(*record);
    EXPECT_TRUE(c.taken);
    EXPECT_TRUE(c.drawing.empty());
    EXPECT_NE(c.diverted.find("AcDbDimension"), std::string::npos);
  }
}

}  // namespace
}  // namespace travo
