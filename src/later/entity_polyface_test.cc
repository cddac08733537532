// Tests of polyface meshes written as 3DFACE entities.
#include "later/entity_polyface.h"

#include <gtest/gtest.h>

#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_text;
using test::make_record;

// Feeds `entities` (POLYLINE, VERTEX..., SEQEND) to a converter as the walk
// does and returns what it wrote.
TextLaterOutput convert(PolyfaceConverter& converter, const std::vector<EntityRecord>& entities) {
  TextLaterOutput out;
  EXPECT_TRUE(converter.begin(entities.front()));
  // The loop leaves out the first and last records: begin() has already taken the POLYLINE, and
  // end() stands for the SEQEND, which this converter is not handed.
  for (std::size_t i = 1; i + 1 < entities.size(); ++i) {
    EXPECT_TRUE(converter.active());
    // The same record serves as the entity and as its form as read, so a diverted face can be
    // compared with the record the test made.
    converter.vertex(entities[i], entities[i], out);
  }
  converter.end();
  EXPECT_FALSE(converter.active());
  return out;
}

// Flags 192 are 64 + 128. The converter tests the 64 bit first, so this record is held as a
// position; with 128 alone it would be taken for a face.
EntityRecord position(std::string_view x, std::string_view y, std::string_view z) {
  return make_record({{0, "VERTEX"}, {8, "MESH"}, {10, x}, {20, y}, {30, z}, {70, "192"}});
}

// A 2 x 2 grid of faces over nine points: three quadrilaterals, one of them
// with invisible edges and a colour of its own, and a triangle.
std::vector<EntityRecord> grid_mesh() {
  // Faces name the positions by their place in this list, counted from 1 with x running fastest.
  // Face 1, 2, 5, 4 thus goes round the cell (0,0), (1,0), (1,1), (0,1). The second face has -3
  // and -5, which must lead to the same points as 3 and 5, and the last has no group 74.
  return {
      make_record({{0, "POLYLINE"},
                   {8, "MESH"},
                   {6, "DASHED"},
                   {62, "3"},
                   {66, "1"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {70, "64"},
                   {71, "9"},
                   {72, "4"}}),
      position("0", "0", "0"),
      position("1", "0", "0.5"),
      position("2", "0", "1"),
      position("0", "1", "0"),
      position("1", "1", "0.5"),
      position("2", "1", "1"),
      position("0", "2", "2"),
      position("1", "2", "2.5"),
      position("2", "2", "3"),
      make_record({{0, "VERTEX"},
                   {8, "MESH"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {70, "128"},
                   {71, "1"},
                   {72, "2"},
                   {73, "5"},
                   {74, "4"}}),
      make_record({{0, "VERTEX"},
                   {8, "ROOF"},
                   {62, "1"},
                   {10, "0"},
                   {20, "0"},
                   {30, "0"},
                   {70, "128"},
                   {71, "2"},
                   {72, "-3"},
                   {73, "6"},
                   {74, "-5"}}),
      make_record({{0, "VERTEX"}, {8, "MESH"}, {70, "128"}, {71, "4"}, {72, "5"}, {73, "8"}, {74, "7"}}),
      make_record({{0, "VERTEX"}, {8, "MESH"}, {70, "128"}, {71, "5"}, {72, "6"}, {73, "9"}}),
      make_record({{0, "SEQEND"}, {8, "MESH"}}),
  };
}

// The ROOF face has its own layer and colour 1 but no group 6, so DASHED must come from the
// POLYLINE. The triangle 5, 6, 9 must end with (2,2,3) twice, as its third and fourth corners.
TEST(PolyfaceConverterTest, OneFaceForEachFaceRecord) {
  PolyfaceConverter converter;
  TextLaterOutput out = convert(converter, grid_mesh());
  EXPECT_EQ(group_text({{0, "3DFACE"}, {8, "MESH"}, {6, "DASHED"}, {62, "3"},   {10, "0"},     {20, "0"},
                        {30, "0"},     {11, "1"},   {21, "0"},     {31, "0.5"}, {12, "1"},     {22, "1"},
                        {32, "0.5"},   {13, "0"},   {23, "1"},     {33, "0"},   {0, "3DFACE"}, {8, "ROOF"},
                        {6, "DASHED"}, {62, "1"},   {10, "1"},     {20, "0"},   {30, "0.5"},   {11, "2"},
                        {21, "0"},     {31, "1"},   {12, "2"},     {22, "1"},   {32, "1"},     {13, "1"},
                        {23, "1"},     {33, "0.5"}, {0, "3DFACE"}, {8, "MESH"}, {6, "DASHED"}, {62, "3"},
                        {10, "0"},     {20, "1"},   {30, "0"},     {11, "1"},   {21, "1"},     {31, "0.5"},
                        {12, "1"},     {22, "2"},   {32, "2.5"},   {13, "0"},   {23, "2"},     {33, "2"},
                        {0, "3DFACE"}, {8, "MESH"}, {6, "DASHED"}, {62, "3"},   {10, "1"},     {20, "1"},
                        {30, "0.5"},   {11, "2"},   {21, "1"},     {31, "1"},   {12, "2"},     {22, "2"},
                        {32, "3"},     {13, "2"},   {23, "2"},     {33, "3"}}),
            out.drawing);
  EXPECT_EQ("", out.diverted);
}

TEST(PolyfaceConverterTest, FacesNamingNoVertexReadAreDiverted) {
  const EntityRecord beyond = make_record({{0, "VERTEX"},
                                           {8, "MESH"},
                                           {70, "128"},
                                           {71, "1"},
                                           {72, "2"},
                                           {73, "4"}});  // only three vertices read
  // With groups 71 to 74 absent, each reads as 0, the corner count stays 0 and there is no last
  // corner to repeat, so the record must be diverted before the filling step.
  const EntityRecord no_corner = make_record({{0, "VERTEX"}, {8, "MESH"}, {70, "128"}});
  // Where long has 64 bits this is its lowest value, which has no positive counterpart in long.
  // The sign is dropped in unsigned arithmetic, giving 9223372036854775808, far more than the
  // three vertices held, so the index check turns the face away.
  const EntityRecord huge = make_record(
      {{0, "VERTEX"}, {8, "MESH"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-9223372036854775808"}});
  // This face comes after the three bad ones and shows that they leave the held vertices usable.
  // Its -1 names vertex 1.
  const EntityRecord good =
      make_record({{0, "VERTEX"}, {8, "MESH"}, {70, "128"}, {71, "-1"}, {72, "2"}, {73, "3"}});
  PolyfaceConverter converter;
  TextLaterOutput out =
      convert(converter,
              {make_record({{0, "POLYLINE"}, {70, "64"}}), position("0", "0", "0"), position("4", "0", "0"),
               position("4", "3", "0"), beyond, no_corner, huge, good, make_record({{0, "SEQEND"}})});
  // One face is expected, with nothing from the bad records: their corners are gathered in full
  // before a 3DFACE is begun, so the two good corners of the first bad record leave no trace.
  EXPECT_EQ(group_text({{0, "3DFACE"},
                        {8, "MESH"},
                        {10, "0"},
                        {20, "0"},
                        {30, "0"},
                        {11, "4"},
                        {21, "0"},
                        {31, "0"},
                        {12, "4"},
                        {22, "3"},
                        {32, "0"},
                        {13, "4"},
                        {23, "3"},
                        {33, "0"}}),
            out.drawing);
  TextLaterOutput expected;
  // The expected text is made by diverting the same records in the same order to a fresh output,
  // which ties the test to the content and order but not to how a diverted entity is laid out.
  for (const EntityRecord* face : {&beyond, &no_corner, &huge}) expected.divert_entity(*face);
  EXPECT_EQ(expected.diverted, out.diverted);
}

TEST(PolyfaceConverterTest, OtherPolylinesAreNotItsCase) {
  PolyfaceConverter converter;
  // None of these values contains the 64 bit, so begin() must return before it marks the converter
  // active.
  for (std::string_view flags : {"0", "1", "8", "16", "32"}) {
    EXPECT_FALSE(converter.begin(make_record({{0, "POLYLINE"}, {70, flags}}))) << flags;
    EXPECT_FALSE(converter.active());
  }
  // A POLYLINE without group 70 has flags 0 and is refused in the same way.
  EXPECT_FALSE(converter.begin(make_record({{0, "POLYLINE"}})));
}

TEST(PolyfaceConverterTest, EachMeshNamesOnlyItsOwnVertices) {
  PolyfaceConverter converter;
  // The output is dropped; this run is here to leave nine vertices in the converter, which begin()
  // must clear for the next mesh.
  convert(converter, grid_mesh());
  // The second mesh names vertex 4, which only the first one had.
  TextLaterOutput out =
      convert(converter, {make_record({{0, "POLYLINE"}, {70, "64"}}), position("7", "7", "7"),
                          make_record({{0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "4"}}),
                          make_record({{0, "SEQEND"}})});
  // Vertex 1 exists in the second mesh, but 4 is greater than its one held vertex, so the face is
  // diverted whole. Were the old vertices still there, a 3DFACE would appear here.
  EXPECT_EQ("", out.drawing);
  EXPECT_NE("", out.diverted);
}

}  // namespace
}  // namespace travo
