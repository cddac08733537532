// Tests of entities in a tilted plane: circles and arcs as 3DLINE chains,
// solids as 3DFACEs, the others moved to the non-compatible file.
#include "later/entity_tilted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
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

// The extrusion of the polylines of r12_ezdxf_poli_all.dxf.
constexpr std::string_view kX = "0.0207461631753608", kY = "0.3239633267477397", kZ = "0.9458421430852183";

// Reads the groups x_code, x_code + 10 and x_code + 20, so 11 gives 11, 21 and 31. A missing group
// becomes NAN, which fails each comparison made with it, where a default of 0 could pass for a
// coordinate.
Point3 point_of(const Groups& entity, int x_code) {
  return {group_real(entity, x_code, NAN), group_real(entity, x_code + 10, NAN),
          group_real(entity, x_code + 20, NAN)};
}

// The 3DLINEs written, as the chain of their points; checks that each
// starts where the one before it ends and carries the layer and colour.
std::vector<Point3> chain_of(const std::string& drawing) {
  // The type and layer are checked by position, so they must be the first two groups of each
  // 3DLINE; the colour is looked up by its code.
  std::vector<Point3> chain;
  for (const Groups& line : read_entities(drawing)) {
    EXPECT_EQ("3DLINE", line[0].second);
    EXPECT_EQ("PIPES", line[1].second);
    EXPECT_EQ(4, group_real(line, 62, 0));
    // The first line gives both its ends and each later one only its second, so n lines make a
    // chain of n + 1 points.
    if (chain.empty()) {
      chain.push_back(point_of(line, 10));
    } else {
      // An exact 0 is asked for, not a small distance: neighbouring lines are written from the
      // same point, so their shared end must read back as the same number.
      EXPECT_EQ(0, distance(chain.back(), point_of(line, 10)));
    }
    chain.push_back(point_of(line, 11));
  }
  return chain;
}

// Distance from the point p to the circle of `centre` and `radius` in the
// plane through `centre` square to the unit `normal`.
double distance_to_circle(const Point3& p, const Point3& centre, double radius, const Point3& normal) {
  const Point3 offset = p - centre;
  // The offset is split into a part along the normal and a part in the plane. A point 3 off the
  // plane and 9 from the axis of a circle of radius 5 misses it by 3 and by 4, so its distance is
  // 5.
  const double height = dot(offset, normal);
  const Point3 in_plane = offset - height * normal;
  return std::hypot(height, length(in_plane) - radius);
}

// Tests the chain from both sides: known points of the circle must lie near the chain, and the
// chain's own points on the circle with the middles of its chords near it. Either check alone
// would let through a chain that covers only part of the circle or one that strays from it.
TEST(TiltedConverterTest, CircleBecomesAClosedChainWithinTheTolerance) {
  // Points of this circle from ezdxf (Circle.vertices at 0, 45, 90, 180
  // and 270 degrees) and its centre (OCS.to_wcs), in world coordinates.
  const Point3 ezdxf_points[] = {{-6.046389598028756, -0.5324810931559827, 3.48678027903696},
                                 {-4.7986281673210565, -3.96329285543053, 4.634509778766543},
                                 {-1.3588435571130975, -5.571562964409604, 5.109914903490223},
                                 {3.9331685318726213, -1.1715581870337917, 3.48678027903696},
                                 {-0.7543775090430365, 3.8675236842198304, 1.863645654583697}};
  // The object point 1, 2, 3 of the CIRCLE below, in the world. It is also the middle of the
  // points at 0 and 180 degrees above: in x, (-6.0464 + 3.9332) / 2 = -1.0566.
  const Point3 centre = {-1.0566105330780673, -0.852019640094887, 3.48678027903696};
  const Point3 normal = {0.0207461631753608, 0.3239633267477397, 0.9458421430852183};
  TiltedConverter converter;
  TextLaterOutput out;
  const EntityRecord circle = make_record({{0, "CIRCLE"},
                                           {8, "PIPES"},
                                           {62, "4"},
                                           {10, "1"},
                                           {20, "2"},
                                           {30, "3"},
                                           {40, "5"},
                                           {210, kX},
                                           {220, kY},
                                           {230, kZ}});
  // Tolerance 0 asks for the default for the circle's size, which the checks below compute again
  // to have a limit to compare with.
  ASSERT_TRUE(converter.convert(circle, circle, 0, out));
  const std::vector<Point3> chain = chain_of(out.drawing);
  // Guards the loops below, which would prove little on a chain of a few points, and makes sure
  // that front() and back() exist.
  ASSERT_GT(chain.size(), 8u);
  EXPECT_EQ(0, distance(chain.front(), chain.back())) << "closed";
  // 10 is twice the radius of 5 given in group 40.
  const double tolerance = default_chord_tolerance(10);
  for (const Point3& p : ezdxf_points) EXPECT_LT(test::distance_to_chain(p, chain), tolerance);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    // The points themselves must lie on the circle to within rounding; only the chords between
    // them may use up the tolerance.
    EXPECT_NEAR(0, distance_to_circle(chain[i], centre, 5, normal), 1e-12);
    // The chord's middle strays from the circle by its sagitta at most.
    EXPECT_LT(distance_to_circle(0.5 * (chain[i - 1] + chain[i]), centre, 5, normal), tolerance);
  }
  EXPECT_EQ("", out.diverted);
}

// Checks the two ends to within rounding and one point between them. The ends alone would not show
// which way round the arc was drawn.
TEST(TiltedConverterTest, ArcRunsFromItsStartToItsEnd) {
  TiltedConverter converter;
  TextLaterOutput out;
  const EntityRecord arc = make_record({{0, "ARC"},
                                        {8, "PIPES"},
                                        {62, "4"},
                                        {10, "1"},
                                        {20, "2"},
                                        {30, "3"},
                                        {40, "5"},
                                        {50, "0"},
                                        {51, "90"},
                                        {210, kX},
                                        {220, kY},
                                        {230, kZ}});
  // Here the tolerance is given, as a user's would be, so the limit at the end is the same 0.01
  // and not a default.
  ASSERT_TRUE(converter.convert(arc, arc, 0.01, out));
  const std::vector<Point3> chain = chain_of(out.drawing);
  // ezdxf's points at 0 and 90 degrees, as above.
  EXPECT_LT(distance(chain.front(), {-6.046389598028756, -0.5324810931559827, 3.48678027903696}), 1e-12);
  EXPECT_LT(distance(chain.back(), {-1.3588435571130975, -5.571562964409604, 5.109914903490223}), 1e-12);
  // The point at 45 degrees lies on the quarter from 0 to 90. A chain that took the other three
  // quarters would join the same ends and miss it.
  EXPECT_LT(test::distance_to_chain({-4.7986281673210565, -3.96329285543053, 4.634509778766543}, chain),
            0.01);
}

TEST(TiltedConverterTest, SolidBecomesA3dFaceRoundItsOutline) {
  TiltedConverter converter;
  TextLaterOutput out;
  // Only the first corner has an elevation, 30 = 2, and the others must take it over. The corners
  // 12 and 13 are given in the order of a SOLID, so a face that kept that order would cross
  // itself.
  const EntityRecord solid = make_record({{0, "SOLID"},
                                          {8, "PIPES"},
                                          {6, "DOT"},
                                          {10, "0"},
                                          {20, "0"},
                                          {30, "2"},
                                          {11, "4"},
                                          {21, "0"},
                                          {12, "0"},
                                          {22, "3"},
                                          {13, "4"},
                                          {23, "3"},
                                          {39, "7"},
                                          {210, kX},
                                          {220, kY},
                                          {230, kZ}});
  ASSERT_TRUE(converter.convert(solid, solid, 0, out));
  const auto faces = read_entities(out.drawing);
  ASSERT_EQ(1u, faces.size());
  EXPECT_EQ("3DFACE", faces[0][0].second);
  // Position 2 follows the type and the layer, so this also fixes the place of the linetype in the
  // 3DFACE.
  EXPECT_EQ("DOT", faces[0][2].second);
  // ezdxf's Solid.wcs_vertices(), which walks the outline 1, 2, 4, 3.
  const Point3 expected[] = {{0.0414923263507216, 0.6479266534954794, 1.8916842861704366},
                             {-3.9503309256098293, 0.9035574910466029, 1.8916842861704366},
                             {-4.131670740030847, -1.9281685035422274, 2.8655650608423944},
                             {-0.1398474880702964, -2.183799341093351, 2.8655650608423944}};
  // Codes 10 to 13 are the face's corners in turn. The first is the object point 0, 0, 2, which is
  // twice the extrusion: 2 * 0.9458 = 1.8917 in z. The third comes from the SOLID's 13 and the
  // fourth from its 12.
  for (int i = 0; i < 4; ++i) EXPECT_LT(distance(expected[i], point_of(faces[0], 10 + i)), 1e-12) << i;
}

TEST(TiltedConverterTest, InsertWithAttributesGoesWholeToTheNoncompatibleFile) {
  TiltedConverter converter;
  TextLaterOutput out;
  const EntityRecord insert = make_record({{0, "INSERT"},
                                           {8, "0"},
                                           {66, "1"},
                                           {2, "B"},
                                           {10, "1"},
                                           {20, "1"},
                                           {210, "0"},
                                           {220, "1"},
                                           {230, "0"}});
  EntityRecord as_read = insert;
  // This extra group is the only difference between the two records, so the comparison at the end
  // shows that `as_read` was moved and not the converted record.
  as_read.add(100, "AcDbBlockReference");
  const EntityRecord attrib =
      make_record({{0, "ATTRIB"}, {1, "V"}, {2, "T"}, {210, "0"}, {220, "1"}, {230, "0"}});
  const EntityRecord seqend = make_record({{0, "SEQEND"}});
  const EntityRecord after = make_record({{0, "ATTRIB"}, {1, "V"}, {2, "T"}});
  ASSERT_TRUE(converter.convert(insert, as_read, 0, out));
  EXPECT_TRUE(converter.take_attribute(attrib, attrib, out));
  EXPECT_TRUE(converter.take_attribute(seqend, seqend, out));
  // The SEQEND has cleared the flag, so an ATTRIB that comes next no longer belongs to the INSERT
  // and is declined.
  EXPECT_FALSE(converter.take_attribute(after, after, out));
  EXPECT_EQ("", out.drawing);
  TextLaterOutput expected;
  expected.divert_entity(as_read);
  expected.divert_entity(attrib);
  expected.divert_entity(seqend);
  // Both texts are built by the same calls in the same order, so the comparison covers the order
  // of INSERT, ATTRIB and SEQEND as well as their groups.
  EXPECT_EQ(expected.diverted, out.diverted);
}

TEST(TiltedConverterTest, TextsAndShapesGoWholeAndAlone) {
  for (std::string_view name : {"TEXT", "ATTDEF", "ATTRIB", "SHAPE", "INSERT"}) {
    // A new converter for each name keeps the flag of one case from reaching the next.
    TiltedConverter converter;
    TextLaterOutput out;
    const EntityRecord entity = make_record({{0, name}, {10, "1"}, {210, "1"}, {220, "0"}, {230, "0"}});
    ASSERT_TRUE(converter.convert(entity, entity, 0, out)) << name;
    EXPECT_EQ("", out.drawing);
    EXPECT_EQ(group_text({{0, name}, {10, "1"}, {210, "1"}, {220, "0"}, {230, "0"}}), out.diverted);
    const EntityRecord seqend = make_record({{0, "SEQEND"}});
    // The INSERT of this list has no group 66, which reads as 0, so no attributes are awaited and
    // even for it the SEQEND is declined.
    EXPECT_FALSE(converter.take_attribute(seqend, seqend, out)) << name;
  }
}

TEST(TiltedConverterTest, NotItsCase) {
  // The first three are circles without a tilt: no extrusion, one along -Z, and one of length 0.
  // The last two are tilted along X, but their types have no form here.
  const test::GroupList others[] = {
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {230, "-1"}},
      {{0, "CIRCLE"}, {10, "1"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "0"}},
      {{0, "LINE"}, {10, "1"}, {11, "2"}, {210, "1"}, {220, "0"}, {230, "0"}},
      {{0, "DIMENSION"}, {10, "1"}, {210, "1"}, {220, "0"}, {230, "0"}},
  };
  for (const auto& groups : others) {
    TiltedConverter converter;
    TextLaterOutput out;
    const EntityRecord entity = make_record(groups);
    EXPECT_FALSE(converter.convert(entity, entity, 0, out));
    // The two outputs are joined so that one check shows that neither was written to.
    EXPECT_EQ("", out.drawing + out.diverted);
  }
  // A circle without a radius has no points: it is moved, not lost.
  TiltedConverter converter;
  TextLaterOutput out;
  const EntityRecord empty = make_record({{0, "CIRCLE"}, {10, "1"}, {210, "1"}, {220, "0"}, {230, "0"}});
  // The missing group 40 reads as radius 0, so no points come out and convert moves the record,
  // still returning true because the entity has been dealt with.
  EXPECT_TRUE(converter.convert(empty, empty, 0, out));
  EXPECT_EQ(group_text({{0, "CIRCLE"}, {10, "1"}, {210, "1"}, {220, "0"}, {230, "0"}}), out.diverted);
}

}  // namespace
}  // namespace travo
