// Tests of ELLIPSE as circles, arcs, 2D polylines and 3DLINE chains.
#include "later/entity_ellipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"
#include "later/curve_test_reading.h"
#include "later/later_test_support.h"

namespace travo {
namespace {

using test::entity_names;
using test::make_record;

// Checks convert_ellipse by measuring what it writes against the same ellipse sampled densely from
// its definition. An EllipseCase is turned into a DXF record by ellipse_record(), converted by
// converted(), and read back from the output text as a polyline, a line chain or single entities.
// The same case goes to dense_ellipse(), whose points are the reference. Curves are compared by
// distance, so the tests do not fix how many vertices a conversion picks. Ellipses that cannot be
// drawn must return false and leave the drawing empty.
constexpr double kPi = std::numbers::pi;

// An ELLIPSE entity and the same ellipse sampled densely here, from its
// definition: centre + major cos t + minor sin t, the minor axis `ratio`
// times the major turned a quarter about the unit extrusion.
struct EllipseCase {
  const char* name;
  Point3 centre;
  // Relative to the centre, so its length is half the long axis; the tests pass twice that length
  // to default_chord_tolerance.
  Point3 major;
  double ratio;
  // Parameters are in radians and the end may be smaller than the start: 5.5 to 1.2 runs on
  // through 2 pi and spans about 1.98.
  double start;
  double end;
  Point3 extrusion;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EllipseCase; failures then show the case name instead of raw bytes.
void PrintTo(const EllipseCase& c, std::ostream* os) { *os << c.name; }

// Seventeen significant digits let a double be read back unchanged, so the record can carry the
// very values that dense_ellipse samples. The longest result, with sign and three-digit exponent,
// is 24 characters and fits the buffer.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

EntityRecord ellipse_record(const EllipseCase& c) {
  // The record below picks these by index: centre 0 to 2, major axis 3 to 5, ratio 6, start 7, end
  // 8, extrusion 9 to 11. A value inserted in the middle shifts all that follow.
  const std::string values[] = {number(c.centre.x),    number(c.centre.y),    number(c.centre.z),
                                number(c.major.x),     number(c.major.y),     number(c.major.z),
                                number(c.ratio),       number(c.start),       number(c.end),
                                number(c.extrusion.x), number(c.extrusion.y), number(c.extrusion.z)};
  return make_record({{0, "ELLIPSE"},
                      {5, "2F"},
                      {100, "AcDbEntity"},
                      {8, "CURVES"},
                      {62, "3"},
                      {6, "DASHED"},
                      {100, "AcDbEllipse"},
                      {10, values[0]},
                      {20, values[1]},
                      {30, values[2]},
                      {11, values[3]},
                      {21, values[4]},
                      {31, values[5]},
                      {210, values[9]},
                      {220, values[10]},
                      {230, values[11]},
                      {40, values[6]},
                      {41, values[7]},
                      {42, values[8]}});
}

std::vector<Point3> dense_ellipse(const EllipseCase& c, int steps) {
  return test::dense_ellipse(Ellipse{c.centre, c.major, c.ratio, c.start, c.end, c.extrusion}, steps);
}

// Tolerance 0 asks for the default for the ellipse's size. The conversion must succeed and divert
// nothing, so this helper suits only ellipses that can be drawn.
std::string converted(const EllipseCase& c, double tolerance = 0) {
  LaterConversionSettings settings;
  settings.chord_tolerance = tolerance;
  EllipseWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_ellipse(ellipse_record(c), settings, work, out)) << c.name;
  EXPECT_EQ(out.diverted, "");
  return out.drawing;
}

// The polyline cases: every point of the true curve within the tolerance
// of the polyline's arcs and every point of the polyline's arcs within the
// tolerance of the true curve, end points exact.
const EllipseCase kPolylineCases[] = {
    {"full", {1, 2, 0}, {4, 0, 0}, 0.5, 0, 2 * kPi, {0, 0, 1}},
    {"rotated arc at an elevation", {-3, 5, 7}, {2, 3, 0}, 0.3, 0.4, 4.1, {0, 0, 1}},
    {"arc over the zero parameter", {0, 0, 0}, {10, 0, 0}, 0.6, 5.5, 1.2, {0, 0, 1}},
    {"mirrored full", {1, 2, -4}, {0, 3, 0}, 0.25, 0, 2 * kPi, {0, 0, -1}},
    {"mirrored arc", {6, -1, 2}, {3, 1, 0}, 0.7, 0.2, 2.9, {0, 0, -1}},
};

// Adds nothing of its own; it only ties the case type to TEST_P.
class EllipsePolylineTest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipsePolylineTest, ArcsFollowTheCurveWithinTheTolerance) {
  const EllipseCase& c = GetParam();
  const std::string text = converted(c);
  const test::ReadPolyline polyline = test::read_polyline(text);
  // Exact comparison works because full cases run from 0 to the same 2 * kPi; the arc from 5.5 to
  // 1.2 gives -4.3 and counts as open.
  const bool full = c.end - c.start == 2 * kPi;
  ASSERT_GE(polyline.vertices.size(), 2u);
  EXPECT_EQ(polyline.closed, full);
  EXPECT_EQ(polyline.elevation, c.centre.z);
  EXPECT_EQ(entity_names(text).front(), "POLYLINE");
  EXPECT_EQ(entity_names(text).back(), "SEQEND");

  // The size is the whole major axis: 8 for the first case, whose half axis is 4.
  const double tolerance = default_chord_tolerance(2 * length(c.major));
  const std::vector<Point3> dense = dense_ellipse(c, 20000);
  EXPECT_LE(test::farthest_from_bulged_polyline(dense, polyline.vertices, polyline.closed, c.centre.z),
            tolerance * 1.0001);
  // The opposite direction is needed too: a polyline that covers the curve but also strays from it
  // would pass the check above. The margin is wider here because the reference is itself a chain
  // of short chords, lying slightly inside the curve.
  const std::vector<Point3> drawn =
      test::dense_bulged_polyline(polyline.vertices, polyline.closed, c.centre.z, 64);
  EXPECT_LE(test::farthest_from_chain(drawn, dense), tolerance * 1.01);

  const Point3 first{polyline.vertices.front().x, polyline.vertices.front().y, c.centre.z};
  EXPECT_LT(distance(first, dense.front()), 1e-9 * length(c.major));
  if (!full) {
    const Point3 last{polyline.vertices.back().x, polyline.vertices.back().y, c.centre.z};
    EXPECT_LT(distance(last, dense.back()), 1e-9 * length(c.major));
    // A bulge shapes the segment that leaves its vertex, and the last vertex of an open polyline
    // has none.
    EXPECT_EQ(polyline.vertices.back().bulge, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Ellipses, EllipsePolylineTest, ::testing::ValuesIn(kPolylineCases),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "mirrored full" becomes "mirrored_full". Two cases with the
                           // same name would clash.
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

TEST(EllipseTest, PolylineKeepsLayerLinetypeAndColour) {
  const std::string text = converted(kPolylineCases[0]);
  const auto entities = test::read_entities(text);
  EXPECT_EQ(test::group_value(entities.front(), 8), "CURVES");
  EXPECT_EQ(test::group_value(entities.front(), 6), "DASHED");
  EXPECT_EQ(test::group_value(entities.front(), 62), "3");
  EXPECT_EQ(test::group_value(entities.front(), 66), "1");
  // The VERTEX and SEQEND entities must carry the layer as well, not just the POLYLINE.
  for (const auto& entity : entities) EXPECT_EQ(test::group_value(entity, 8), "CURVES");
}

TEST(EllipseTest, TiltedEllipseIsAChainOf3dlinesOnTheCurve) {
  const EllipseCase tilted{"tilted", {1, 1, 1}, {3, 0, 0}, 0.4, 0, 2 * kPi, {0, -1, 1}};
  const std::string text = converted(tilted);
  for (const std::string& name : entity_names(text)) EXPECT_EQ(name, "3DLINE");
  const std::vector<Point3> chain = test::read_line_chain(text);
  ASSERT_GT(chain.size(), 8u);
  // A full ellipse has to return to its first point.
  EXPECT_LT(distance(chain.front(), chain.back()), 1e-12);
  const std::vector<Point3> dense = dense_ellipse(tilted, 20000);
  EXPECT_LE(test::chain_gap(dense, chain), default_chord_tolerance(6) * 1.01);
  // Tilted about X by 45 degrees: the minor axis climbs as it goes.
  double highest = -INFINITY;
  for (const Point3& p : chain) highest = std::max(highest, p.z);
  // The unit normal is (0, -1, 1) / sqrt(2), so the minor axis, 0.4 * 3 = 1.2 long, rises by 1.2 /
  // sqrt(2), about 0.849, above the centre's Z of 1. The margin allows for a chain whose vertices
  // miss the very top.
  EXPECT_NEAR(highest, 1 + 0.4 * 3 / std::sqrt(2), 1e-3);
}

TEST(EllipseTest, TiltedArcEndsOnItsEndPoints) {
  // The major axis stands along Z and the normal along X, so the arc lies in the Y/Z plane.
  const EllipseCase tilted{"tilted arc", {0, 0, 0}, {0, 0, 2}, 0.5, 1, 2, {1, 0, 0}};
  const std::vector<Point3> chain = test::read_line_chain(converted(tilted));
  const std::vector<Point3> dense = dense_ellipse(tilted, 20000);
  ASSERT_GE(chain.size(), 2u);
  EXPECT_LT(distance(chain.front(), dense.front()), 1e-12);
  EXPECT_LT(distance(chain.back(), dense.back()), 1e-12);
  EXPECT_LE(test::chain_gap(dense, chain), default_chord_tolerance(4) * 1.01);
}

TEST(EllipseTest, RatioOneIsACircle) {
  const std::string text = converted({"circle", {2, 3, 4}, {0, 5, 0}, 1, 0, 2 * kPi, {0, 0, 1}});
  const auto entities = test::read_entities(text);
  ASSERT_EQ(entities.size(), 1u);
  EXPECT_EQ(entities[0].front().second, "CIRCLE");
  EXPECT_EQ(test::entity_point(entities[0], 10).x, 2);
  EXPECT_EQ(test::entity_point(entities[0], 10).y, 3);
  EXPECT_EQ(test::entity_point(entities[0], 10).z, 4);
  EXPECT_DOUBLE_EQ(test::group_real(entities[0], 40, 0), 5);
  EXPECT_EQ(test::group_value(entities[0], 62), "3");
}

// An arc's end points as ARC draws them, counterclockwise from 50 to 51 in
// world X/Y, against the ellipse's own start and end points.
struct ArcCase {
  const char* name;
  EllipseCase ellipse;
};

// The first arc starts at 0.5 radians and ends at 2.0, about 28.6 and 114.6 degrees. The second
// has its major axis along -Y and runs through parameter 0, and the third is seen from below.
const ArcCase kArcCases[] = {
    {"arc", {"arc", {1, 1, 0}, {2, 0, 0}, 1, 0.5, 2.0, {0, 0, 1}}},
    {"turned arc", {"turned", {0, 0, 3}, {0, -2, 0}, 1, 3.0, 1.0, {0, 0, 1}}},
    {"mirrored arc", {"mirrored", {4, 0, 1}, {2, 2, 0}, 1, 0.3, 1.9, {0, 0, -1}}},
};

TEST(EllipseTest, RatioOneArcsRunBetweenTheEllipsesEndPoints) {
  for (const ArcCase& c : kArcCases) {
    const auto entities = test::read_entities(converted(c.ellipse));
    ASSERT_EQ(entities.size(), 1u) << c.name;
    ASSERT_EQ(entities[0].front().second, "ARC") << c.name;
    const Point3 centre = test::entity_point(entities[0], 10);
    const double radius = test::group_real(entities[0], 40, 0);
    const double from = test::group_real(entities[0], 50, 0) * kPi / 180;
    const double to = test::group_real(entities[0], 51, 0) * kPi / 180;
    // Two steps give three points: start, middle and end of the run.
    const std::vector<Point3> dense = dense_ellipse(c.ellipse, 2);
    // Seen from below, the ellipse's counterclockwise run is clockwise
    // from above: ARC's start is the ellipse's end.
    const bool mirrored = c.ellipse.extrusion.z < 0;
    // In the mirrored case the angle falls as the parameter grows: the ellipse goes from about
    // 27.8 down to 296.1 degrees, so ARC has to start at 296.1 and end at 27.8.
    const Point3 start = mirrored ? dense.back() : dense.front();
    const Point3 end = mirrored ? dense.front() : dense.back();
    EXPECT_NEAR(centre.x + radius * std::cos(from), start.x, 1e-9) << c.name;
    EXPECT_NEAR(centre.y + radius * std::sin(from), start.y, 1e-9) << c.name;
    EXPECT_NEAR(centre.x + radius * std::cos(to), end.x, 1e-9) << c.name;
    EXPECT_NEAR(centre.y + radius * std::sin(to), end.y, 1e-9) << c.name;
    EXPECT_NEAR(centre.z, c.ellipse.centre.z, 1e-12) << c.name;
    // The middle of the ellipse's run lies on the arc's run.
    double middle = std::atan2(dense[1].y - centre.y, dense[1].x - centre.x) - from;
    // Adding 4 pi before fmod keeps the value positive, as atan2 can be negative and the start
    // angle large. For the first arc the middle lies 0.75 past the start, within the span of 1.5.
    middle = std::fmod(middle + 4 * kPi, 2 * kPi);
    EXPECT_LT(middle, std::fmod(to - from + 4 * kPi, 2 * kPi)) << c.name;
  }
}

TEST(EllipseTest, UserToleranceSetsTheVertexCount) {
  const EllipseCase& full = kPolylineCases[0];
  // The same full ellipse is drawn at 0.0001 and at 0.05; the looser tolerance must need fewer
  // vertices and still be kept.
  const std::size_t fine = test::read_polyline(converted(full, 0.0001)).vertices.size();
  const test::ReadPolyline coarse = test::read_polyline(converted(full, 0.05));
  EXPECT_LT(coarse.vertices.size(), fine);
  EXPECT_LE(test::farthest_from_bulged_polyline(dense_ellipse(full, 20000), coarse.vertices, true, 0),
            0.05 * 1.0001);
}

TEST(EllipseTest, EllipsesThatCannotBeDrawnAreLeftToTheWalk) {
  // None of these spans a plane figure: the first has no axis at all, the second has a minor axis
  // of length 0, and in the third the major axis is parallel to the normal, so no minor axis
  // follows from them.
  const EllipseCase refused[] = {
      {"zero major axis", {0, 0, 0}, {0, 0, 0}, 0.5, 0, 2 * kPi, {0, 0, 1}},
      {"ratio 0", {0, 0, 0}, {1, 0, 0}, 0, 0, 2 * kPi, {0, 0, 1}},
      {"major along the extrusion", {0, 0, 0}, {0, 0, 1}, 0.5, 0, 2 * kPi, {0, 0, 1}},
  };
  for (const EllipseCase& c : refused) {
    LaterConversionSettings settings;
    EllipseWork work;
    TextLaterOutput out;
    EXPECT_FALSE(convert_ellipse(ellipse_record(c), settings, work, out)) << c.name;
    EXPECT_EQ(out.drawing, "") << c.name;
  }
  // An entity of another type is turned down by its name, whatever its groups hold.
  LaterConversionSettings settings;
  EllipseWork work;
  TextLaterOutput out;
  EXPECT_FALSE(convert_ellipse(make_record({{0, "CIRCLE"}, {40, "1"}}), settings, work, out));
  EXPECT_EQ(out.drawing, "");
}

TEST(EllipseTest, NotANumberIsLeftToTheWalk) {
  // Only the centre's X is not a number, so one bad coordinate must be enough to refuse the
  // ellipse.
  EntityRecord record = make_record({{0, "ELLIPSE"}, {10, "nan"}, {11, "1"}, {40, "0.5"}});
  LaterConversionSettings settings;
  EllipseWork work;
  TextLaterOutput out;
  EXPECT_FALSE(convert_ellipse(record, settings, work, out));
  EXPECT_EQ(out.drawing, "");
}

}  // namespace
}  // namespace travo
