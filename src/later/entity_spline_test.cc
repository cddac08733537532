// Tests of SPLINE and HELIX as 2D polylines and 3DLINE chains.
#include "later/entity_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"
#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_names;
using test::RecordBuilder;
using test::written_points;

// A spline by its control points, as a drawing holds it.
struct ControlSpline {
  int degree;
  int flags;
  // As many as the control points plus the degree plus one: kPlanarCubic has 7 + 3 + 1 = 11.
  std::vector<double> knots;
  std::vector<Point3> points;
  // Empty for a spline without weights, otherwise one for each control point, since control_record
  // indexes it by point.
  std::vector<double> weights;
};

// Writes the groups that the control point and fit point records share. The layer and colour set
// here are the ones the planar test looks for in the output.
RecordBuilder spline_builder(const char* name, int flags, int degree) {
  RecordBuilder b(name);
  b.text(5, "4A").text(100, "AcDbEntity").text(8, "SPLINES").text(62, "5").text(100, "AcDbSpline");
  b.point(210, {0, 0, 1}).integer(70, flags).integer(71, degree);
  return b;
}

EntityRecord control_record(const ControlSpline& s, const char* name = "SPLINE") {
  RecordBuilder b = spline_builder(name, s.flags, s.degree);
  // read_spline skips the counts in 72, 73 and 74 and takes as many knots and points as there are
  // groups.
  b.integer(72, static_cast<long>(s.knots.size())).integer(73, static_cast<long>(s.points.size()));
  b.integer(74, 0).real(42, 1e-10).real(43, 1e-10);
  for (double k : s.knots) b.real(40, k);
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    // Each weight stands just before its point; read_spline gathers the two in separate lists, so
    // their order among each other does not matter.
    if (!s.weights.empty()) b.real(41, s.weights[i]);
    b.point(10, s.points[i]);
  }
  return b.record();
}

// Holds no knots or control points, so the curve has to be found from the fit points alone.
EntityRecord fit_record(const std::vector<Point3>& fit_points, int flags) {
  RecordBuilder b = spline_builder("SPLINE", flags, 3);
  b.integer(72, 0).integer(73, 0).integer(74, static_cast<long>(fit_points.size())).real(44, 1e-10);
  for (const Point3& p : fit_points) b.point(11, p);
  return b.record();
}

// Converts a record that must succeed and returns the drawing text. A tolerance of 0 selects the
// default for the extent of the spline's points.
std::string converted(const EntityRecord& record, double tolerance = 0) {
  LaterConversionSettings settings;
  settings.chord_tolerance = tolerance;
  SplineWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_spline(record, settings, work, out));
  EXPECT_EQ(out.diverted, "");
  return out.drawing;
}

std::vector<Point3> dense(const ControlSpline& s) {
  return test::dense_spline(s.degree, s.knots, s.points, s.weights, 20000);
}

// The shared Z of 2 becomes the polyline's elevation. The first and last knots each stand four
// times, degree plus one, so the curve starts and ends exactly on its outer control points.
const ControlSpline kPlanarCubic{
    3,
    8,
    {0, 0, 0, 0, 1, 2, 2.5, 4, 4, 4, 4},
    {{0, 0, 2}, {1, 3, 2}, {4, 4, 2}, {6, 0, 2}, {8, -2, 2}, {9, 1, 2}, {12, 1, 2}},
    {}};

// The distance between the true curve and the arcs of the polyline written.
double arcs_gap(const ControlSpline& s, const test::ReadPolyline& polyline) {
  return test::bulged_gap(dense(s), polyline.vertices, polyline.closed, polyline.elevation);
}

TEST(SplineTest, PlanarSplineIsA2dPolylineOfArcsOnTheCurve) {
  const std::string text = converted(control_record(kPlanarCubic));
  const std::vector<std::string> names = entity_names(text);
  EXPECT_EQ(names.front(), "POLYLINE");
  EXPECT_EQ(names.back(), "SEQEND");
  const test::ReadPolyline polyline = test::read_polyline(text);
  EXPECT_FALSE(polyline.closed);
  EXPECT_EQ(polyline.elevation, 2);
  // A bulge belongs to the segment that starts at its vertex, so in an open polyline the last
  // vertex has none.
  EXPECT_NE(polyline.vertices.front().bulge, 0);
  EXPECT_EQ(polyline.vertices.back().bulge, 0);
  const double tolerance = default_chord_tolerance(points_extent(kPlanarCubic.points));
  // The small factor leaves room for rounding in the measured gap.
  EXPECT_LE(arcs_gap(kPlanarCubic, polyline), tolerance * 1.0001);
  const std::vector<Point3> points = written_points(text);
  // The ends must be exact, not merely within the chord tolerance, so that the polyline still
  // meets its neighbours.
  EXPECT_LT(distance(points.front(), kPlanarCubic.points.front()), 1e-12);
  EXPECT_LT(distance(points.back(), kPlanarCubic.points.back()), 1e-12);
  const auto head = test::read_entities(text).front();
  EXPECT_EQ(test::group_value(head, 8), "SPLINES");
  EXPECT_EQ(test::group_value(head, 62), "5");
}

TEST(SplineTest, SplineInSpaceIsAChainOf3dlinesOnTheCurve) {
  // The control points differ in Z, which rules out a 2D polyline.
  const ControlSpline twisted{3,
                              0,
                              {0, 0, 0, 0, 1, 2, 3, 3, 3, 3},
                              {{0, 0, 0}, {1, 2, 1}, {3, 3, -1}, {5, 1, 2}, {6, -1, 0}, {8, 0, 3}},
                              {}};
  const std::string text = converted(control_record(twisted));
  for (const std::string& name : entity_names(text)) EXPECT_EQ(name, "3DLINE");
  const std::vector<Point3> chain = written_points(text);
  // More than two points means at least two lines, so a single chord from end to end would not
  // pass.
  ASSERT_GT(chain.size(), 2u);
  EXPECT_LE(test::chain_gap(dense(twisted), chain),
            default_chord_tolerance(points_extent(twisted.points)) * 1.01);
  EXPECT_LT(distance(chain.back(), twisted.points.back()), 1e-12);
}

TEST(SplineTest, RationalCircleStaysOnTheCircle) {
  // A quarter circle drawn as a rational quadratic needs the middle weight cos 45° = sqrt(0.5).
  // Four quarters, joined at the doubled knots 1, 2 and 3, make the full circle of radius 5.
  const double w = std::sqrt(0.5);
  const ControlSpline circle{2,
                             1 | 4 | 8,
                             {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4},
                             {{5, 0, 0},
                              {5, 5, 0},
                              {0, 5, 0},
                              {-5, 5, 0},
                              {-5, 0, 0},
                              {-5, -5, 0},
                              {0, -5, 0},
                              {5, -5, 0},
                              {5, 0, 0}},
                             {1, w, 1, w, 1, w, 1, w, 1}};
  const std::string text = converted(control_record(circle));
  const test::ReadPolyline polyline = test::read_polyline(text);
  EXPECT_TRUE(polyline.closed);
  // A vertex at each of the four knots, on the circle.
  ASSERT_GE(polyline.vertices.size(), 4u);
  for (const BulgeVertex& v : polyline.vertices) EXPECT_NEAR(std::hypot(v.x, v.y), 5, 1e-9);
  // Every point of the arcs lies on the circle, and they go round it once.
  const double tolerance = default_chord_tolerance(points_extent(circle.points));
  for (const Point3& p : test::dense_bulged_polyline(polyline.vertices, true, 0, 64)) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 5, tolerance);
  }
  // The circumference is 2 * 5 * pi, about 31.4. A missing quarter would make it about 7.9
  // shorter, though each remaining point would still lie on the circle.
  EXPECT_NEAR(test::bulged_polyline_length(polyline.vertices, true), 10 * std::numbers::pi, tolerance);
}

TEST(SplineTest, ClosedPeriodicSplineIsAClosedPolyline) {
  const std::vector<Point3> ring{{0, 0, 1}, {4, -1, 1}, {6, 2, 1}, {4, 5, 1}, {0, 6, 1}, {-2, 3, 1}};
  ControlSpline periodic{3, 1 | 2 | 8, {}, ring, {}};
  // Repeating the first three points, as many as the degree, makes the curve run smoothly into its
  // own start. That gives 9 points.
  for (int i = 0; i < 3; ++i) periodic.points.push_back(ring[i]);
  // Evenly spaced knots from 0 to 12 give the 9 + 3 + 1 = 13 needed. With no repeated end knots,
  // the curve's ends meet without touching a control point.
  for (int k = 0; k <= 12; ++k) periodic.knots.push_back(k);
  const std::string text = converted(control_record(periodic));
  const test::ReadPolyline polyline = test::read_polyline(text);
  EXPECT_TRUE(polyline.closed);
  EXPECT_EQ(polyline.elevation, 1);
  EXPECT_LE(arcs_gap(periodic, polyline), default_chord_tolerance(points_extent(periodic.points)) * 1.0001);
}

// Fit points taken from a circle of radius 10: the cubic through them
// stays close to the circle, and runs through every one of them.
std::vector<Point3> circle_points(int count, double sweep, double z_rise) {
  std::vector<Point3> points;
  for (int i = 0; i < count; ++i) {
    // Spreads the points evenly with one at each end of the sweep: 17 points over 3.0 radians lie
    // 0.1875 apart. The count must be at least 2, or this divides by zero.
    const double t = sweep * i / (count - 1);
    points.push_back({10 * std::cos(t), 10 * std::sin(t), z_rise * t});
  }
  return points;
}

// Compares against written vertices, so a fit point that merely lies along a segment between two
// of them does not count. The order of the points is not checked.
void expect_through_fit_points(const std::vector<Point3>& fit, const std::vector<Point3>& written) {
  for (const Point3& p : fit) {
    // Starting from infinity makes an empty output fail for each fit point.
    double nearest = INFINITY;
    for (const Point3& q : written) nearest = std::min(nearest, distance(p, q));
    EXPECT_LT(nearest, 1e-9);
  }
}

TEST(SplineTest, FitPointsOnlyInAPlaneGiveAPolylineThroughThem) {
  std::vector<Point3> fit = circle_points(17, 3.0, 0);
  // Moved off zero so that the elevation checked below can come only from the points.
  for (Point3& p : fit) p.z = -3;
  const std::string text = converted(fit_record(fit, 8));
  ASSERT_EQ(entity_names(text).front(), "POLYLINE");
  EXPECT_EQ(test::read_polyline(text).elevation, -3);
  const std::vector<Point3> written = written_points(text);
  expect_through_fit_points(fit, written);
  // The vertices lie on the fitted cubic, which leaves the circle slightly between fit points,
  // hence a bound much wider than the one for the fit points.
  for (const Point3& p : written) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 2e-3);
}

TEST(SplineTest, FitPointsOnlyInSpaceGive3dlinesThroughThem) {
  // Z rises 1.5 for each radian, so the points climb from 0 to 6 and the curve cannot lie flat.
  const std::vector<Point3> fit = circle_points(25, 4.0, 1.5);
  const std::string text = converted(fit_record(fit, 0));
  for (const std::string& name : entity_names(text)) EXPECT_EQ(name, "3DLINE");
  const std::vector<Point3> written = written_points(text);
  expect_through_fit_points(fit, written);
  // Only X and Y are measured, since the curve keeps its distance from the Z axis while it climbs.
  for (const Point3& p : written) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 2e-3);
}

TEST(SplineTest, HelixIsDrawnByItsSplineAlone) {
  const ControlSpline turn{
      3, 0, {0, 0, 0, 0, 1, 2, 2, 2, 2}, {{3, 0, 0}, {3, 3, 0.5}, {-3, 3, 1}, {-3, -3, 1.5}, {3, -3, 2}}, {}};
  EntityRecord helix = control_record(turn, "HELIX");
  // The helix's own groups: axis base point, start point, axis, radius, turns.
  helix.add(100, "AcDbHelix");
  helix.add(90, "29");
  helix.add(91, "63");
  // Were these read as spline groups, 10 would add a control point and 40 a knot. The count would
  // still agree, 6 + 3 + 1 = 10, so it would not reveal the mistake.
  for (const auto& [code, value] : {std::pair<int, const char*>{10, "0"},
                                    {20, "0"},
                                    {30, "0"},
                                    {11, "3"},
                                    {21, "0"},
                                    {31, "0"},
                                    {12, "0"},
                                    {22, "0"},
                                    {32, "1"},
                                    {40, "3"},
                                    {41, "1"},
                                    {42, "2"},
                                    {290, "1"},
                                    {280, "1"}}) {
    helix.add(code, value);
  }
  const std::vector<Point3> chain = written_points(converted(helix));
  // Comparing with the curve of the spline's groups alone shows that the added groups changed
  // nothing.
  EXPECT_LE(test::chain_gap(dense(turn), chain), default_chord_tolerance(points_extent(turn.points)) * 1.01);
}

TEST(SplineTest, UserToleranceSetsThePointCount) {
  // The same spline at a tolerance a thousand times finer must need more vertices, which shows
  // that the setting reaches the flattening.
  const std::size_t fine = test::read_polyline(converted(control_record(kPlanarCubic), 1e-4)).vertices.size();
  const test::ReadPolyline coarse = test::read_polyline(converted(control_record(kPlanarCubic), 0.1));
  EXPECT_LT(coarse.vertices.size(), fine);
  // Fewer vertices must still keep within the tolerance asked for.
  EXPECT_LE(arcs_gap(kPlanarCubic, coarse), 0.1 * 1.0001);
}

TEST(SplineTest, SplinesThatCannotBeDrawnAreLeftToTheWalk) {
  ControlSpline short_knots = kPlanarCubic;
  // Leaves 10 knots where 7 points of degree 3 need 11.
  short_knots.knots.pop_back();
  ControlSpline no_points{3, 8, {}, {}, {}};
  // Besides the short knots, the cases are a spline with no points, one with a single fit point,
  // and a LINE, which is turned away by its name before its groups are read.
  const EntityRecord records[] = {control_record(short_knots), control_record(no_points),
                                  fit_record({{1, 1, 0}}, 8),
                                  RecordBuilder("LINE").point(10, {0, 0, 0}).record()};
  for (const EntityRecord& record : records) {
    LaterConversionSettings settings;
    SplineWork work;
    TextLaterOutput out;
    EXPECT_FALSE(convert_spline(record, settings, work, out));
    // A refused entity must leave no partial output, because the caller then moves it whole to the
    // other file.
    EXPECT_EQ(out.drawing, "");
  }
}

}  // namespace
}  // namespace travo
