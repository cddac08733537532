// Tests of LWPOLYLINE written as a Release 10 2D polyline or, in a tilted
// plane, as 3DLINEs and 3DFACEs.
#include "later/entity_lwpolyline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/curve_math.h"
#include "geometry/curve_test_support.h"
#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_real;
using test::group_text;
using test::make_record;
using test::read_entities;

using Groups = std::vector<std::pair<int, std::string>>;

// Runs LwpolylineConverter on records given as code and text pairs and compares the output with
// the exact groups expected or, for curves, with densely sampled points. This helper returns the
// output of a record that the converter must accept. kDrawn and drawn_lwpolyline() describe the
// same closed, bulged polyline, one as numbers and the other as groups under a chosen extrusion,
// so a change to one needs the same change to the other.
TextLaterOutput convert(const EntityRecord& entity, double tolerance = 0) {
  LwpolylineConverter converter;
  TextLaterOutput out;
  EXPECT_TRUE(converter.convert(entity, entity, tolerance, out));
  return out;
}

// The flags 129 are 128 + 1, of which only the 1 is written. The constant width 0.25 goes to the
// POLYLINE as its default widths, and only the first vertex, which has widths of its own, carries
// 40 and 41. The handle, the subclass markers, the lineweight and the vertex identifiers have no
// place in the output.
TEST(LwpolylineConverterTest, WidthsBulgesAndClosedFlag) {
  const TextLaterOutput out = convert(make_record({{0, "LWPOLYLINE"},   {5, "2A"},    {330, "1F"},
                                                   {100, "AcDbEntity"}, {8, "WALLS"}, {6, "DASHED"},
                                                   {62, "5"},           {370, "25"},  {100, "AcDbPolyline"},
                                                   {90, "3"},           {70, "129"},  {43, "0.25"},
                                                   {38, "2"},           {39, "0.5"},  {10, "0"},
                                                   {20, "0"},           {91, "1"},    {40, "0.1"},
                                                   {41, "0.2"},         {42, "0.5"},  {10, "4"},
                                                   {20, "0"},           {91, "2"},    {10, "4"},
                                                   {20, "3"},           {42, "-1"}}));
  // The comparison is of whole text, so the order of the groups counts as much as their values.
  EXPECT_EQ(
      group_text({{0, "POLYLINE"}, {8, "WALLS"},  {6, "DASHED"}, {62, "5"},    {39, "0.5"},  {66, "1"},
                  {10, "0"},       {20, "0"},     {30, "2"},     {70, "1"},    {40, "0.25"}, {41, "0.25"},
                  {0, "VERTEX"},   {8, "WALLS"},  {10, "0"},     {20, "0"},    {30, "2"},    {40, "0.1"},
                  {41, "0.2"},     {42, "0.5"},   {0, "VERTEX"}, {8, "WALLS"}, {10, "4"},    {20, "0"},
                  {30, "2"},       {0, "VERTEX"}, {8, "WALLS"},  {10, "4"},    {20, "3"},    {30, "2"},
                  {42, "-1"},      {0, "SEQEND"}, {8, "WALLS"}}),
      out.drawing);
  EXPECT_EQ("", out.diverted);
}

// The POLYLINE keeps its point with Z 0, while the vertices have no 30. An open polyline has no 70
// either, and without 43 no widths are written.
TEST(LwpolylineConverterTest, OpenPolylineAtElevationZeroWritesNoVertexZ) {
  const TextLaterOutput out = convert(make_record(
      {{0, "LWPOLYLINE"}, {8, "0"}, {90, "2"}, {70, "0"}, {10, "1.5"}, {20, "2"}, {10, "3"}, {20, "4"}}));
  EXPECT_EQ(group_text({{0, "POLYLINE"},
                        {8, "0"},
                        {66, "1"},
                        {10, "0"},
                        {20, "0"},
                        {30, "0"},
                        {0, "VERTEX"},
                        {8, "0"},
                        {10, "1.5"},
                        {20, "2"},
                        {0, "VERTEX"},
                        {8, "0"},
                        {10, "3"},
                        {20, "4"},
                        {0, "SEQEND"},
                        {8, "0"}}),
            out.drawing);
}

std::vector<BulgeVertex> written_vertices(const std::string& drawing) {
  std::vector<BulgeVertex> vertices;
  for (const Groups& e : read_entities(drawing)) {
    if (e[0].second == "VERTEX") {
      // A missing coordinate becomes NAN, which fails the distance check later on; a missing bulge
      // is a straight segment and reads as 0.
      vertices.push_back({group_real(e, 10, NAN), group_real(e, 20, NAN), group_real(e, 42, 0)});
    }
  }
  return vertices;
}

// A bulge is the tangent of a quarter of the arc's angle, so these segments cover an arc of about
// 87 degrees, a straight line, an arc of about 140 degrees the other way round and one of about
// 225 degrees, more than a half circle. The last bulge belongs to the closing segment from (2, 3)
// back to (1, 1).
const std::vector<BulgeVertex> kDrawn = {{1, 1, 0.4}, {5, 1, 0}, {5, 4, -0.7}, {2, 3, 1.5}};

// The extrusion is passed as text, so that one drawing can be placed in a mirrored or a tilted
// plane.
EntityRecord drawn_lwpolyline(std::string_view x, std::string_view y, std::string_view z) {
  return make_record({{0, "LWPOLYLINE"},
                      {8, "0"},
                      {70, "1"},
                      {38, "1.25"},
                      {39, "2"},
                      {10, "1"},
                      {20, "1"},
                      {42, "0.4"},
                      {10, "5"},
                      {20, "1"},
                      {10, "5"},
                      {20, "4"},
                      {42, "-0.7"},
                      {10, "2"},
                      {20, "3"},
                      {42, "1.5"},
                      {210, x},
                      {220, y},
                      {230, z}});
}

TEST(LwpolylineConverterTest, MirroredPolylineDrawsTheSameCurve) {
  const TextLaterOutput out = convert(drawn_lwpolyline("0", "0", "-1"));
  const auto entities = read_entities(out.drawing);
  // One POLYLINE, four vertices and the SEQEND.
  ASSERT_EQ(6u, entities.size());
  EXPECT_EQ(-1.25, group_real(entities[0], 30, NAN));
  EXPECT_EQ(-2, group_real(entities[0], 39, NAN));
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(-1.25, group_real(entities[i], 30, NAN));
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0, 0, -1}, ocs));
  std::vector<Point3> expected = test::dense_bulged_polyline(kDrawn, true, 1.25, 16);
  // The expected points are drawn in object coordinates and then carried into the world: (5, 1,
  // 1.25) becomes (-5, 1, -1.25).
  for (Point3& p : expected) p = ocs_to_wcs(ocs, p);
  // The written vertices are sampled directly in world coordinates, at the turned elevation and as
  // densely as the expected curve. Points are then compared pair by pair, so a bulge with the
  // wrong sign or a reversed order of vertices would fail.
  const std::vector<Point3> actual =
      test::dense_bulged_polyline(written_vertices(out.drawing), true, -1.25, 16);
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_LT(distance(expected[i], actual[i]), 1e-12) << i;
}

TEST(LwpolylineConverterTest, TiltedPolylineIsAClosedChainOnTheCurve) {
  const double tolerance = 2e-4;
  // The extrusion already has unit length: 0.36 + 0.64 = 1.
  const TextLaterOutput out = convert(drawn_lwpolyline("0.6", "0", "0.8"), tolerance);
  std::vector<Point3> chain;
  for (const Groups& line : read_entities(out.drawing)) {
    ASSERT_EQ("3DLINE", line[0].second);
    const Point3 from = {group_real(line, 10, NAN), group_real(line, 20, NAN), group_real(line, 30, NAN)};
    // Only the first line adds its start point. Each later line must start exactly where the one
    // before ended, so the chain has no gaps and holds each joint once.
    if (chain.empty()) {
      chain.push_back(from);
    } else {
      EXPECT_EQ(0, distance(chain.back(), from));
    }
    chain.push_back({group_real(line, 11, NAN), group_real(line, 21, NAN), group_real(line, 31, NAN)});
  }
  // Four straight segments would give five points, so more than eight shows that the arcs were
  // divided.
  ASSERT_GT(chain.size(), 8u);
  EXPECT_EQ(0, distance(chain.front(), chain.back())) << "closed";
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0.6, 0, 0.8}, ocs));
  std::vector<Point3> object_chain;
  // Taken back to object coordinates, the chain can be measured against kDrawn at the elevation
  // 1.25.
  for (const Point3& p : chain) object_chain.push_back(wcs_to_ocs(ocs, p));
  // Two checks in opposite directions: the chain's points lie on the curve up to rounding, and
  // below, the curve's own points stay within the tolerance of the chain. The first alone would
  // also accept a chain with too few points.
  EXPECT_LT(test::farthest_from_bulged_polyline(object_chain, kDrawn, true, 1.25), 1e-12);
  const std::vector<Point3> dense = test::dense_bulged_polyline(kDrawn, true, 1.25, 64);
  EXPECT_LT(test::farthest_from_chain(dense, object_chain), tolerance);
}

TEST(LwpolylineConverterTest, WideTiltedPolylineIsTheFacesOfItsBands) {
  // The constant width (43) where a vertex has none, its own widths where
  // it has them; extrusion along world X: object X is world Y, object Y
  // world Z, the elevation world X.
  const TextLaterOutput out = convert(make_record({{0, "LWPOLYLINE"},
                                                   {8, "L"},
                                                   {62, "5"},
                                                   {38, "2"},
                                                   {43, "1"},
                                                   {10, "0"},
                                                   {20, "0"},
                                                   {10, "3"},
                                                   {20, "0"},
                                                   {40, "2"},
                                                   {41, "0"},
                                                   {10, "3"},
                                                   {20, "4"},
                                                   {210, "1"},
                                                   {220, "0"},
                                                   {230, "0"}}));
  // The first band has the constant width 1, so its edges are at world Z 0.5 and -0.5 from Y 0 to
  // 3. The second starts 2 wide, with edges at Y 2 and 4, and narrows to nothing at Y 3, Z 4,
  // where two corners meet. The polyline is open, so the third vertex starts no band.
  EXPECT_EQ(group_text({{0, "3DFACE"}, {8, "L"},  {62, "5"},    {10, "2"},     {20, "0"}, {30, "0.5"},
                        {11, "2"},     {21, "3"}, {31, "0.5"},  {12, "2"},     {22, "3"}, {32, "-0.5"},
                        {13, "2"},     {23, "0"}, {33, "-0.5"}, {0, "3DFACE"}, {8, "L"},  {62, "5"},
                        {10, "2"},     {20, "2"}, {30, "0"},    {11, "2"},     {21, "3"}, {31, "4"},
                        {12, "2"},     {22, "3"}, {32, "4"},    {13, "2"},     {23, "4"}, {33, "0"}}),
            out.drawing);
}

TEST(LwpolylineConverterTest, EmptyPolylineIsMovedAndOtherTypesAreNotItsCase) {
  LwpolylineConverter converter;
  TextLaterOutput out;
  const EntityRecord empty = make_record({{0, "LWPOLYLINE"}, {8, "0"}, {90, "0"}});
  // The same record serves as both arguments, so the diverted text can be compared with the groups
  // it was made from.
  EXPECT_TRUE(converter.convert(empty, empty, 0, out));
  EXPECT_EQ("", out.drawing);
  EXPECT_EQ(group_text({{0, "LWPOLYLINE"}, {8, "0"}, {90, "0"}}), out.diverted);
  // The LINE has a 10 as well, so its name alone makes the converter refuse it.
  const EntityRecord line = make_record({{0, "LINE"}, {10, "0"}});
  EXPECT_FALSE(converter.convert(line, line, 0, out));
}

}  // namespace
}  // namespace travo
