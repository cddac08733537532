// Tests of 2D polylines of extrusion -Z or of a tilted plane, checked
// against their object-coordinate curves taken to the world by the
// arbitrary axis rule.
#include "later/entity_polyline2d.h"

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

// The Y and Z codes lie 10 and 20 above the X code, so 11 gives the point in groups 11, 21 and 31.
Point3 point_of(const Groups& entity, int x_code) {
  return {group_real(entity, x_code, 0), group_real(entity, x_code + 10, 0),
          group_real(entity, x_code + 20, 0)};
}

// Group 30 is 0 whatever the polyline's elevation, so an elevation in the output can only have
// come from the POLYLINE. There are no groups 40 and 41 either, which leaves the widths to the
// POLYLINE's defaults.
EntityRecord vertex(std::string_view x, std::string_view y, std::string_view bulge,
                    std::string_view flags = "0") {
  return make_record({{0, "VERTEX"}, {8, "P"}, {10, x}, {20, y}, {30, "0"}, {42, bulge}, {70, flags}});
}

// Feeds POLYLINE, VERTEX..., SEQEND to a converter as the walk does.
TextLaterOutput convert(const std::vector<EntityRecord>& entities, double tolerance) {
  Polyline2dConverter converter;
  TextLaterOutput out;
  // The output is passed to begin() as well, since a mirrored POLYLINE is written there, ahead of
  // its vertices.
  EXPECT_TRUE(converter.begin(entities.front(), tolerance, out));
  for (std::size_t i = 1; i + 1 < entities.size(); ++i) converter.vertex(entities[i], out);
  converter.end(&entities.back(), out);
  EXPECT_FALSE(converter.active());
  return out;
}

// The flags are not looked at, so frame control points would be taken as curve points; the callers
// pass polylines that have none. A vertex without group 42 gets bulge 0, a straight segment.
std::vector<BulgeVertex> bulge_vertices(const std::vector<EntityRecord>& entities) {
  std::vector<BulgeVertex> vertices;
  for (const EntityRecord& e : entities) {
    if (e.name() == "VERTEX") vertices.push_back({e.real(10, 0), e.real(20, 0), e.real(42, 0)});
  }
  return vertices;
}

// For extrusion -Z the arbitrary axis rule takes object (x, y, z) to world (-x, y, -z). The
// elevation 2 must therefore become -2 and the thickness 0.5 become -0.5. Mirroring also reverses
// the sense of turning, so the arcs match only if the bulges change sign.
TEST(Polyline2dConverterTest, MirroredPolylineDrawsTheSameCurve) {
  const std::vector<EntityRecord> input = {make_record({{0, "POLYLINE"},
                                                        {8, "P"},
                                                        {66, "1"},
                                                        {10, "0"},
                                                        {20, "0"},
                                                        {30, "2"},
                                                        {39, "0.5"},
                                                        {70, "1"},
                                                        {210, "0"},
                                                        {220, "0"},
                                                        {230, "-1"}}),
                                           vertex("0", "0", "0.5"),
                                           vertex("4", "0", "-1"),
                                           vertex("4", "3", "0"),
                                           vertex("1", "2", "2.5"),
                                           make_record({{0, "SEQEND"}, {8, "P"}})};
  const TextLaterOutput out = convert(input, 0);
  const auto entities = read_entities(out.drawing);
  // The POLYLINE, its four vertices and the SEQEND; the loop below relies on the first and last
  // not being vertices.
  ASSERT_EQ(6u, entities.size());
  // The text up to the first VERTEX is compared whole, so a group 210, 220 or 230 left in the
  // POLYLINE would fail here. It has to go, or a reader would mirror the points a second time.
  EXPECT_EQ(
      group_text(
          {{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "-2"}, {39, "-0.5"}, {70, "1"}}),
      out.drawing.substr(0, out.drawing.find("  0\nVERTEX")));
  EXPECT_EQ("SEQEND", entities.back()[0].second);
  // Dense points of the drawing's curve, in object coordinates taken to
  // the world, and of the written curve, world coordinates as they are.
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0, 0, -1}, ocs));
  std::vector<Point3> expected = test::dense_bulged_polyline(bulge_vertices(input), true, 2, 16);
  for (Point3& p : expected) p = ocs_to_wcs(ocs, p);
  std::vector<BulgeVertex> written;
  for (std::size_t i = 1; i + 1 < entities.size(); ++i) {
    // A missing 10 or 20 becomes NaN, which spreads into the distances below and fails their
    // comparison, where a default of 0 could pass unnoticed. A missing bulge is a plain straight
    // segment and may be 0.
    written.push_back(
        {group_real(entities[i], 10, NAN), group_real(entities[i], 20, NAN), group_real(entities[i], 42, 0)});
    EXPECT_EQ(0, group_real(entities[i], 30, NAN));
  }
  // The elevation is -2 and no axis change follows, because the written curve is already in world
  // coordinates.
  const std::vector<Point3> actual = test::dense_bulged_polyline(written, true, -2, 16);
  ASSERT_EQ(expected.size(), actual.size());
  // Points are compared by index, which also checks that the vertices keep their order and
  // direction; the same curve drawn backwards would fail.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_LT(distance(expected[i], actual[i]), 1e-12) << i;
}

// The third closed polyline with bulges of r12_ezdxf_poli_all.dxf, as the
// drawing holds it.
std::vector<EntityRecord> drawing_polyline() {
  // Closed flag 1 with three vertices gives three arcs, the last running from the third vertex
  // back to the first. A bulge is the tangent of a quarter of the arc's angle, so 0.98994 is an
  // arc of nearly 179 degrees. The extrusion's Y of about 0.324 is over 1/64, so the arbitrary
  // axis rule derives the object X axis from world Z and not from world Y.
  return {make_record({{0, "POLYLINE"},
                       {8, "T-2DPLINE-ALL"},
                       {62, "20"},
                       {66, "1"},
                       {10, "0.0"},
                       {20, "0.0"},
                       {30, "5.0000000000000018"},
                       {39, "0.4866425994800134"},
                       {70, "1"},
                       {210, "0.0207461631753608"},
                       {220, "0.3239633267477397"},
                       {230, "0.9458421430852183"}}),
          make_record({{0, "VERTEX"},
                       {8, "T-2DPLINE-ALL"},
                       {10, "-2.2144942255324578"},
                       {20, "-9.6867653022522031"},
                       {30, "5.0000000000000018"},
                       {42, "0.3719891258755283"}}),
          make_record({{0, "VERTEX"},
                       {8, "T-2DPLINE-ALL"},
                       {10, "-2.6451372447529251"},
                       {20, "-9.2670799777062527"},
                       {30, "5.0000000000000018"},
                       {42, "0.4430785955857117"}}),
          make_record({{0, "VERTEX"},
                       {8, "T-2DPLINE-ALL"},
                       {10, "-3.099181527566861"},
                       {20, "-9.7108106735984219"},
                       {30, "5.0000000000000018"},
                       {42, "0.9899427734385502"}}),
          make_record({{0, "SEQEND"}, {8, "T-2DPLINE-ALL"}})};
}

// The 3DLINEs written, as the chain of their points; each must start where
// the one before it ended.
std::vector<Point3> chain_of(const std::string& drawing, const std::string& layer) {
  std::vector<Point3> chain;
  for (const Groups& line : read_entities(drawing)) {
    EXPECT_EQ("3DLINE", line[0].second);
    EXPECT_EQ(layer, line[1].second);
    if (chain.empty()) {
      // The first line gives both its ends and later ones just their end, so n lines make a chain
      // of n + 1 points.
      chain.push_back(point_of(line, 10));
    } else {
      // The distance must be exactly 0: a shared point has to be written with the same value in
      // both lines, or the chain would have gaps.
      EXPECT_EQ(0, distance(chain.back(), point_of(line, 10)));
    }
    chain.push_back(point_of(line, 11));
  }
  return chain;
}

TEST(Polyline2dConverterTest, TiltedPolylineIsAClosedChainAlongEzdxfsCurve) {
  const double tolerance = 1e-4;
  const TextLaterOutput out = convert(drawing_polyline(), tolerance);
  const std::vector<Point3> chain = chain_of(out.drawing, "T-2DPLINE-ALL");
  // This stops the test before front() and back() are called on an empty chain. More than 12
  // points also means at least 12 lines for the three arcs, so they were divided into chords.
  ASSERT_GT(chain.size(), 12u);
  // The last line comes from end(), which writes the closing arc; without it the chain would stop
  // at the third vertex.
  EXPECT_EQ(0, distance(chain.front(), chain.back())) << "closed";
  // Points at a quarter, a half and three quarters of each arc of the
  // curve from ezdxf (Polyline.virtual_entities, Arc.vertices), world
  // coordinates.
  const Point3 ezdxf_points[] = {{2.932174630497521, 10.470499235429955, 1.6356966888692583},
                                 {3.0186861225016512, 10.339266158037981, 1.6787481886351312},
                                 {3.147908194672706, 10.244484638271787, 1.7083777356662355},
                                 {3.4803454893720964, 10.211578977615465, 1.7123566543062632},
                                 {3.6356160922471705, 10.291732350014883, 1.6814973585458293},
                                 {3.7428149074809265, 10.42476678745851, 1.6335800148636577},
                                 {3.6628137186254266, 10.885950383305062, 1.4773733419913926},
                                 {3.355988242220484, 11.018887637285378, 1.4385705206996673},
                                 {3.0406328878422126, 10.909760053019015, 1.482865173021219}};
  // The limit is the chord tolerance given to the converter, since a point on an arc may lie that
  // far from the chord beside it. This check finds arcs that are absent or misplaced, while the
  // one below finds written points that are off the curve.
  for (const Point3& p : ezdxf_points) EXPECT_LT(test::distance_to_chain(p, chain), tolerance);
  // Every point written lies on the drawing's curve.
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0.0207461631753608, 0.3239633267477397, 0.9458421430852183}, ocs));
  std::vector<Point3> object_points;
  // The points go back to object coordinates, where the curve is flat at elevation 5 and can be
  // compared with the bulged vertices directly.
  for (const Point3& p : chain) object_points.push_back(wcs_to_ocs(ocs, p));
  // The limit is far tighter than the chord tolerance: the ends of the chords have to lie on the
  // arcs themselves, and only the stretches between them may stray.
  EXPECT_LT(test::farthest_from_bulged_polyline(object_points, bulge_vertices(drawing_polyline()), true,
                                                5.0000000000000018),
            1e-12);
}

// The POLYLINE's flag 4 makes the converter heed the 16 bit of its vertices. Frame points stand
// before and after the two curve points, both at (9,9), so taking either one would add a line to
// the single one expected.
TEST(Polyline2dConverterTest, TiltedSplineFitPolylinePassesOverItsFrame) {
  const TextLaterOutput out =
      convert({make_record({{0, "POLYLINE"}, {8, "P"}, {70, "4"}, {210, "1"}, {220, "0"}, {230, "0"}}),
               vertex("9", "9", "0", "16"), vertex("0", "0", "0", "8"), vertex("1", "0", "0", "8"),
               vertex("9", "9", "0", "16"), make_record({{0, "SEQEND"}})},
              0);
  // Extrusion along world X: object X is world Y, object Y world Z.
  EXPECT_EQ(
      group_text({{0, "3DLINE"}, {8, "P"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "0"}, {21, "1"}, {31, "0"}}),
      out.drawing);
}

TEST(Polyline2dConverterTest, WideTiltedPolylineIsTheFacesOfItsBands) {
  // The POLYLINE's default widths where a vertex has none, its own widths
  // where it has them; extrusion along world X: object X is world Y, object
  // Y world Z, the elevation world X.
  const TextLaterOutput out = convert(
      {make_record({{0, "POLYLINE"},
                    {8, "P"},
                    {62, "5"},
                    {30, "2"},
                    {40, "1"},
                    {41, "1"},
                    {210, "1"},
                    {220, "0"},
                    {230, "0"}}),
       vertex("0", "0", "0"), make_record({{0, "VERTEX"}, {10, "3"}, {20, "0"}, {40, "2"}, {41, "0"}}),
       vertex("3", "4", "0"), make_record({{0, "SEQEND"}})},
      0);
  // The first segment has the default width 1, half of it on either side, so its edges lie at
  // object Y 0.5 and -0.5. The second goes from (3,0) to (3,4) with its own widths 2 and 0: it
  // starts at object X 2 and 4 and narrows to the point (3,4), which is why two corners coincide.
  // The third vertex starts no segment, the polyline being open. World X is 2 throughout, from the
  // elevation.
  EXPECT_EQ(group_text({{0, "3DFACE"}, {8, "P"},  {62, "5"},    {10, "2"},     {20, "0"}, {30, "0.5"},
                        {11, "2"},     {21, "3"}, {31, "0.5"},  {12, "2"},     {22, "3"}, {32, "-0.5"},
                        {13, "2"},     {23, "0"}, {33, "-0.5"}, {0, "3DFACE"}, {8, "P"},  {62, "5"},
                        {10, "2"},     {20, "2"}, {30, "0"},    {11, "2"},     {21, "3"}, {31, "4"},
                        {12, "2"},     {22, "3"}, {32, "4"},    {13, "2"},     {23, "4"}, {33, "0"}}),
            out.drawing);
}

TEST(Polyline2dConverterTest, OtherPolylinesAreNotItsCase) {
  // The first two are plain 2D polylines of extrusion +Z, absent or written out. The next three
  // hold world points and must be refused although their extrusion is -Z or tilted. The last
  // extrusion has no length and so defines no plane.
  const test::GroupList others[] = {
      {{0, "POLYLINE"}, {70, "1"}},
      {{0, "POLYLINE"}, {70, "1"}, {210, "0"}, {220, "0"}, {230, "1"}},
      {{0, "POLYLINE"}, {70, "8"}, {210, "0"}, {220, "0"}, {230, "-1"}},
      {{0, "POLYLINE"}, {70, "16"}, {210, "1"}, {220, "0"}, {230, "0"}},
      {{0, "POLYLINE"}, {70, "64"}, {210, "0"}, {220, "0"}, {230, "-1"}},
      {{0, "POLYLINE"}, {210, "0"}, {220, "0"}, {230, "0"}},
  };
  for (const auto& groups : others) {
    // A new converter for each case keeps one case from hiding what another left behind.
    Polyline2dConverter converter;
    TextLaterOutput out;
    EXPECT_FALSE(converter.begin(make_record(groups), 0, out));
    EXPECT_FALSE(converter.active());
    // For -Z begin() writes the POLYLINE straight away, so a refusal has to be shown by the empty
    // output as well as by the returned value.
    EXPECT_EQ("", out.drawing);
  }
}

// Here the run of entities ends early and end() gets nullptr. The SEQEND must still appear, on
// layer P, which the converter remembered from the POLYLINE. The vertex (1,1) becomes (-1,1), and
// its bulge 0 must stay "0" and not turn into a negative zero.
TEST(Polyline2dConverterTest, MirroredPolylineWithoutSeqendIsEndedInTheDrawing) {
  Polyline2dConverter converter;
  TextLaterOutput out;
  ASSERT_TRUE(converter.begin(make_record({{0, "POLYLINE"}, {8, "P"}, {230, "-1"}}), 0, out));
  converter.vertex(vertex("1", "1", "0"), out);
  converter.end(nullptr, out);
  EXPECT_EQ(group_text({{0, "POLYLINE"},
                        {8, "P"},
                        {0, "VERTEX"},
                        {8, "P"},
                        {10, "-1"},
                        {20, "1"},
                        {30, "0"},
                        {42, "0"},
                        {70, "0"},
                        {0, "SEQEND"},
                        {8, "P"}}),
            out.drawing);
}

}  // namespace
}  // namespace travo
