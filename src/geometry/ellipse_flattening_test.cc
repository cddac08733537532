// Tests of ellipses as circles, bulged polylines in world X/Y and 3D points.
#include "geometry/ellipse_flattening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"

namespace travo {
namespace {

using test::bulged_polyline_length;
using test::chain_gap;
using test::chain_length;
using test::dense_bulged_polyline;
using test::farthest_from_bulged_polyline;
using test::farthest_from_chain;

// Checks the ellipse flatteners against a second derivation of the same curve: true_point turns
// the major axis in object coordinates, where the flatteners take a cross product in the world.
// dense_true_ellipse samples that curve finely, and the measures of curve_test_support.h compare
// the samples with the flattened result. The case tables feed several tests, which flatten each
// row anew, so no state passes between tests. Bounds follow from used_tolerance, which must
// resolve a tolerance of 0 as the flatteners do.
constexpr double kPi = std::numbers::pi;

// The true ellipse, worked out in the object coordinates of its extrusion,
// where the minor axis is the major turned a quarter counterclockwise, and
// carried to the world.
Point3 true_point(const Ellipse& e, double t) {
  Ocs ocs;
  make_ocs(e.extrusion, ocs);
  const Point3 centre = wcs_to_ocs(ocs, e.centre);
  const Point3 major = wcs_to_ocs(ocs, e.major_axis);
  // A quarter turn takes (x, y) to (-y, x): major (3, 4, 0) with ratio 0.3 gives minor (-1.2, 0.9,
  // 0). Z can be 0 only because the major axis of each case measured here is perpendicular to its
  // extrusion.
  const Point3 minor{-e.ratio * major.y, e.ratio * major.x, 0};
  return ocs_to_wcs(ocs, centre + std::cos(t) * major + std::sin(t) * minor);
}

// Adds turns until the sweep is positive, so an arc over the seam from 5.5 to 1.0 gives -4.5 + 2
// pi, about 1.783. Equal parameters give a whole turn, in line with ellipse_is_full.
double true_sweep(const Ellipse& e) {
  double sweep = e.end_parameter - e.start_parameter;
  while (sweep <= 0) sweep += 2 * kPi;
  return sweep;
}

// Returns steps + 1 points with both ends included, so a full ellipse comes back to its start and
// chain_length counts the closing piece as well.
std::vector<Point3> dense_true_ellipse(const Ellipse& e, int steps) {
  std::vector<Point3> out;
  const double sweep = true_sweep(e);
  for (int i = 0; i <= steps; ++i) out.push_back(true_point(e, e.start_parameter + sweep * i / steps));
  return out;
}

// The default depends on the whole major axis, twice the stored half, the same size the flatteners
// hand to chord_tolerance_for. A different size here would test against a bound the flatteners
// never used.
double used_tolerance(const Ellipse& e, double tolerance) {
  return tolerance > 0 ? tolerance : default_chord_tolerance(2 * length(e.major_axis));
}

struct EllipseCase {
  const char* name;
  Ellipse ellipse;
  double tolerance;  // 0: the default
};

const double kTwoPi = 2 * kPi;

// Rows for the bulged polyline form: each extrusion lies along Z, of unit length or not, each
// major axis has no Z part, and each ratio is further than kCircleRatioTolerance from 1. Even
// 0.999 is 1e-3 away, so it does not become a circle.
const EllipseCase kFlatCases[] = {
    {"full, ratio 0.5", {{0, 0, 0}, {10, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 1}}, 0},
    {"full, turned, raised", {{5, -3, 12}, {3, 4, 0}, 0.3, 0, kTwoPi, {0, 0, 1}}, 0},
    {"full, thin", {{0, 0, 0}, {100, 0, 0}, 0.01, 0, kTwoPi, {0, 0, 1}}, 0},
    {"full, a sliver", {{0, 0, 0}, {10, 0, 0}, 0.001, 0, kTwoPi, {0, 0, 1}}, 0},
    {"full, nearly round", {{0, 0, 0}, {0, 2, 0}, 0.999, 0, kTwoPi, {0, 0, 1}}, 0},
    {"arc", {{1, 1, 0}, {-4, 2, 0}, 0.6, 0.3, 2.5, {0, 0, 1}}, 0},
    {"arc over the seam", {{0, 0, 0}, {8, 0, 0}, 0.4, 5.5, 1.0, {0, 0, 1}}, 0},
    {"arc with a coarse tolerance", {{0, 0, 0}, {8, 8, 0}, 0.2, 0, 4, {0, 0, 1}}, 0.5},
    {"arc with a fine tolerance", {{0, 0, 0}, {1, 0, 0}, 0.7, 1, 3, {0, 0, 1}}, 1e-7},
    {"mirrored full", {{5, 6, 2}, {3, 0, 0}, 0.5, 0, kTwoPi, {0, 0, -1}}, 0},
    {"mirrored arc", {{-5, 6, -2}, {2, 3, 0}, 0.35, 0.2, 2.0, {0, 0, -1}}, 0},
    {"mirrored arc over the seam", {{0, 0, 7}, {0, -6, 0}, 0.8, 4.0, 0.5, {0, 0, -3}}, 0},
    // As AutoCAD 2017 writes them (r2013_acad2017_2Dellipses.dxf).
    {"AutoCAD, rounded extrusion",
     {{15, 15, 0}, {-5, -5, 0}, 0.5, 0, 6.283185307179586, {0, 0, 0.9999999999999998}},
     0},
    {"LibreCAD arc",
     {{130, 180, 0}, {30, -80, 0}, 0.5205479452054796, 0.6113462377070888, 3.859405532016142, {0, 0, 1}},
     0},
};

// The other tests over kFlatCases depend on this, as flatten_ellipse_xy returns false for a
// different form.
TEST(EllipseFlattening, FlatEllipsesAreBulgedPolylines) {
  for (const EllipseCase& c : kFlatCases) {
    EXPECT_EQ(EllipseForm::kPolylineXY, ellipse_form(c.ellipse)) << c.name;
  }
}

TEST(EllipseFlattening, ArcsStayWithinTheToleranceEverywhere) {
  for (const EllipseCase& c : kFlatCases) {
    BulgePolyline polyline;
    ASSERT_TRUE(flatten_ellipse_xy(c.ellipse, c.tolerance, polyline)) << c.name;
    const std::vector<Point3> dense = dense_true_ellipse(c.ellipse, 8000);
    // The last term covers the reference chain's own chords. At 8000 steps a full turn has steps
    // of 7.85e-4 radians, and a chord strays from the curve by at most step squared over 8, about
    // 7.7e-8 of the major axis, just under the 1e-7 allowed.
    const double bound =
        used_tolerance(c.ellipse, c.tolerance) * (1 + 1e-6) + 1e-7 * length(c.ellipse.major_axis);
    // The true curve near the arcs, and the arcs near the true curve.
    EXPECT_LE(farthest_from_bulged_polyline(dense, polyline.vertices, polyline.closed, polyline.elevation),
              bound)
        << c.name << ", " << polyline.vertices.size() << " vertices";
    // The reverse direction is needed because an arc may bulge away from the ellipse while each
    // true point still has some other arc close by.
    const std::vector<Point3> along_arcs =
        dense_bulged_polyline(polyline.vertices, polyline.closed, polyline.elevation, 32);
    EXPECT_LE(farthest_from_chain(along_arcs, dense), bound) << c.name;
  }
}

TEST(EllipseFlattening, LengthIsKept) {
  for (const EllipseCase& c : kFlatCases) {
    BulgePolyline polyline;
    ASSERT_TRUE(flatten_ellipse_xy(c.ellipse, c.tolerance, polyline)) << c.name;
    const double true_length = chain_length(dense_true_ellipse(c.ellipse, 200000));
    const double relative = used_tolerance(c.ellipse, c.tolerance) / length(c.ellipse.major_axis);
    // Length shows a path that doubles back on itself, which distances alone would miss. The
    // allowance is the tolerance relative to the major axis, with a floor: the fine case has 1e-7
    // / 1, so 1e-6 applies instead.
    EXPECT_NEAR(1, bulged_polyline_length(polyline.vertices, polyline.closed) / true_length,
                std::max(relative, 1e-6))
        << c.name;
  }
}

TEST(EllipseFlattening, FullEllipsesCloseAndArcsEndExactly) {
  for (const EllipseCase& c : kFlatCases) {
    BulgePolyline polyline;
    ASSERT_TRUE(flatten_ellipse_xy(c.ellipse, c.tolerance, polyline)) << c.name;
    // Worked out without ellipse_is_full so that the two can disagree. The limit sits just under 2
    // pi; the longest arc in the table spans 4, and those over the seam give a negative
    // difference.
    const bool full = c.ellipse.end_parameter - c.ellipse.start_parameter > 6.28318;
    EXPECT_EQ(full, polyline.closed) << c.name;
    EXPECT_EQ(c.ellipse.centre.z, polyline.elevation) << c.name;
    const double size = length(c.ellipse.major_axis);
    const Point3 start = true_point(c.ellipse, c.ellipse.start_parameter);
    const BulgeVertex& first = polyline.vertices.front();
    // The first vertex is a point of the curve itself, so only rounding is allowed here, not the
    // chord tolerance.
    EXPECT_LT(std::hypot(first.x - start.x, first.y - start.y), 1e-12 * size) << c.name;
    // A closed polyline stops short of repeating its first vertex, so it has no end vertex to
    // compare.
    if (full) continue;
    const Point3 end = true_point(c.ellipse, c.ellipse.start_parameter + true_sweep(c.ellipse));
    const BulgeVertex& last = polyline.vertices.back();
    EXPECT_LT(std::hypot(last.x - end.x, last.y - end.y), 1e-12 * size) << c.name;
    // A bulge belongs to the segment that starts at its vertex, and no segment follows the last
    // vertex of an open polyline.
    EXPECT_EQ(0, last.bulge) << c.name;
  }
}

TEST(EllipseFlattening, MirroredEllipsesTurnClockwiseInTheWorld) {
  for (const EllipseCase& c : kFlatCases) {
    BulgePolyline polyline;
    ASSERT_TRUE(flatten_ellipse_xy(c.ellipse, c.tolerance, polyline)) << c.name;
    const int sign = z_extrusion_sign(c.ellipse.extrusion);
    // Zero has to pass, since the last vertex of an open arc has bulge 0 under either extrusion.
    for (const BulgeVertex& v : polyline.vertices) EXPECT_GE(sign * v.bulge, 0) << c.name;
  }
}

TEST(EllipseFlattening, DefaultToleranceKeepsFewVertices) {
  BulgePolyline polyline;
  ASSERT_TRUE(flatten_ellipse_xy({{0, 0, 0}, {10, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 1}}, 0, polyline));
  // The distance tests would also pass with thousands of tiny arcs; this limit is what notices a
  // loss of economy.
  EXPECT_LE(polyline.vertices.size(), 40u);
}

TEST(EllipseFlattening, VertexCountIsBounded) {
  BulgePolyline polyline;
  // The tolerance asked for below is far finer than doubles can resolve near 1e6. Twelve fourfold
  // relaxations raise 1e-300 only to about 1.7e-293, so the case exercises the vertex limit rather
  // than accuracy.
  const Ellipse ellipse{{0, 0, 0}, {1e6, 0, 0}, 1e-3, 0, kTwoPi, {0, 0, 1}};
  ASSERT_TRUE(flatten_ellipse_xy(ellipse, 1e-300, polyline));
  EXPECT_LE(polyline.vertices.size(), kMaxCurvePoints);
  EXPECT_TRUE(polyline.closed);
}

TEST(EllipseFlattening, PointCountIsBoundedInAnyPlane) {
  std::vector<Point3> points;
  const Ellipse tilted{{0, 0, 0}, {1e6, 0, 0}, 1e-3, 0, kTwoPi, {0, 1, 1}};
  ASSERT_TRUE(flatten_ellipse_3d(tilted, 1e-300, points));
  EXPECT_LE(points.size(), kMaxCurvePoints);
  // Even an infinite tolerance keeps the quarter-turn pieces: four for a full ellipse, hence five
  // points.
  EXPECT_GT(points.size(), 2u);
  // Exactly 0, as flatten_ellipse_3d copies the first point over the last; evaluating the curve at
  // 2 pi would leave a rounding residue.
  EXPECT_EQ(0, distance(points.front(), points.back()));  // closed
}

struct CircleCase {
  const char* name;
  Ellipse ellipse;
  bool full;
};

// The world point of a circle or arc at `degrees`.
Point3 circle_point(const CircleArc& arc, const Point3& extrusion, double degrees) {
  Ocs ocs;
  make_ocs(extrusion, ocs);
  const double a = degrees * kPi / 180;
  // The added vector has no Z, so the height of the circle's plane comes from arc.centre alone.
  return ocs_to_wcs(ocs, arc.centre + Point3{arc.radius * std::cos(a), arc.radius * std::sin(a), 0});
}

TEST(EllipseFlattening, RatioOneIsTheCircleOrArcItIs) {
  // In the seam row the major axis stands at 90 degrees, so parameters 5 and 1 become 376.48 and
  // 147.30 degrees, and the start is brought back to 16.48. The ratio 1 - 1e-7 is still within
  // kCircleRatioTolerance.
  const CircleCase cases[] = {
      {"full circle", {{1, 2, 3}, {5, 0, 0}, 1, 0, kTwoPi, {0, 0, 1}}, true},
      {"arc, turned major", {{1, 2, 0}, {3, 4, 0}, 1, 0.5, 2, {0, 0, 1}}, false},
      {"arc over the seam", {{0, 0, 0}, {0, 2, 0}, 1, 5, 1, {0, 0, 1}}, false},
      {"mirrored arc", {{4, 0, 1}, {1, 0, 0}, 1, 0.5 * kPi, kPi, {0, 0, -1}}, false},
      {"tilted arc", {{1, 1, 1}, {0, 0, 2}, 1 - 1e-7, 0.1, 1.2, {1, 0, 0}}, false},
      {"tilted full", {{1, 1, 1}, {0, 3, 3}, 1, 0, kTwoPi, {1, 1, -1}}, true},
  };
  for (const CircleCase& c : cases) {
    ASSERT_EQ(EllipseForm::kCircleArc, ellipse_form(c.ellipse)) << c.name;
    CircleArc arc;
    ASSERT_TRUE(ellipse_circle_arc(c.ellipse, arc)) << c.name;
    EXPECT_EQ(c.full, arc.full_circle) << c.name;
    EXPECT_NEAR(length(c.ellipse.major_axis), arc.radius, 1e-12) << c.name;
    // With radius 0 the point is the centre itself, which takes it back to world coordinates for
    // the comparison.
    const Point3 centre = circle_point({arc.centre, 0, 0, 0, true}, c.ellipse.extrusion, 0);
    EXPECT_LT(distance(c.ellipse.centre, centre), 1e-12) << c.name;
    // A full circle has fixed angles 0 and 360, not measured from the major axis, so the checks
    // below do not apply to it.
    if (c.full) continue;
    // Within what a ratio short of 1 moves the ellipse off the circle.
    const double off_circle = (1 - c.ellipse.ratio) * arc.radius + 1e-9;
    EXPECT_LT(distance(true_point(c.ellipse, c.ellipse.start_parameter),
                       circle_point(arc, c.ellipse.extrusion, arc.start_angle)),
              off_circle)
        << c.name;
    EXPECT_LT(distance(true_point(c.ellipse, c.ellipse.end_parameter),
                       circle_point(arc, c.ellipse.extrusion, arc.end_angle)),
              off_circle)
        << c.name;
    EXPECT_GE(arc.start_angle, 0) << c.name;
    EXPECT_LT(arc.end_angle, 360) << c.name;
  }
}

// Extrusions off the Z axis, each perpendicular to its major axis as true_point requires.
const EllipseCase kTiltedCases[] = {
    {"full, standing", {{0, 0, 0}, {10, 0, 0}, 0.5, 0, kTwoPi, {0, 1, 0}}, 0},
    {"arc, leaning", {{1, 2, 3}, {0, 3, 3}, 0.25, 1, 4, {1, 1, -1}}, 0},
    {"arc over the seam, fine", {{0, 0, 0}, {0, 0, 1}, 0.6, 5, 0.3, {1, 0, 0}}, 1e-6},
};

TEST(EllipseFlattening, TiltedEllipsesArePointsWithinTheTolerance) {
  for (const EllipseCase& c : kTiltedCases) {
    EXPECT_EQ(EllipseForm::kLines3d, ellipse_form(c.ellipse)) << c.name;
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_ellipse_3d(c.ellipse, c.tolerance, points)) << c.name;
    const double size = length(c.ellipse.major_axis);
    const std::vector<Point3> dense = dense_true_ellipse(c.ellipse, 8000);
    // chain_gap cuts each chord into 8 pieces, so the middles of chords are measured as well as
    // their ends. The slack is the one used for the flat cases, with the same 8000 steps.
    EXPECT_LE(chain_gap(dense, points), used_tolerance(c.ellipse, c.tolerance) * (1 + 1e-6) + 1e-7 * size)
        << c.name;
    EXPECT_NEAR(1, chain_length(points) / chain_length(dense_true_ellipse(c.ellipse, 200000)), 1e-4)
        << c.name;
    EXPECT_LT(distance(dense.front(), points.front()), 1e-12 * size) << c.name;
    if (ellipse_is_full(c.ellipse)) {
      EXPECT_EQ(points.front().x, points.back().x) << c.name;
      EXPECT_EQ(points.front().y, points.back().y) << c.name;
      EXPECT_EQ(points.front().z, points.back().z) << c.name;
    } else {
      EXPECT_LT(distance(dense.back(), points.back()), 1e-12 * size) << c.name;
    }
  }
}

TEST(EllipseFlattening, UnusableEllipsesAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each row spoils one property of an otherwise usable ellipse. With the major axis along the
  // extrusion their cross product is zero, which leaves the minor axis without a direction.
  const EllipseCase cases[] = {
      {"zero major axis", {{0, 0, 0}, {0, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 1}}, 0},
      {"zero ratio", {{0, 0, 0}, {1, 0, 0}, 0, 0, kTwoPi, {0, 0, 1}}, 0},
      {"negative ratio", {{0, 0, 0}, {1, 0, 0}, -0.5, 0, kTwoPi, {0, 0, 1}}, 0},
      {"centre not a number", {{nan, 0, 0}, {1, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 1}}, 0},
      {"infinite parameter", {{0, 0, 0}, {1, 0, 0}, 0.5, 0, inf, {0, 0, 1}}, 0},
      {"major along the extrusion", {{0, 0, 0}, {0, 0, 2}, 0.5, 0, kTwoPi, {0, 0, 1}}, 0},
      {"zero extrusion", {{0, 0, 0}, {1, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 0}}, 0},
  };
  for (const EllipseCase& c : cases) {
    EXPECT_EQ(EllipseForm::kRefused, ellipse_form(c.ellipse)) << c.name;
    BulgePolyline polyline;
    // Starts with two vertices so that the check for an empty result proves that a refusal clears
    // old contents; the points below do the same.
    polyline.vertices.resize(2);
    EXPECT_FALSE(flatten_ellipse_xy(c.ellipse, 0, polyline)) << c.name;
    EXPECT_TRUE(polyline.vertices.empty()) << c.name;
    std::vector<Point3> points(2);
    EXPECT_FALSE(flatten_ellipse_3d(c.ellipse, 0, points)) << c.name;
    EXPECT_TRUE(points.empty()) << c.name;
    CircleArc arc;
    EXPECT_FALSE(ellipse_circle_arc(c.ellipse, arc)) << c.name;
  }
}

TEST(EllipseFlattening, EachFormHasItsOwnCall) {
  const Ellipse flat{{0, 0, 0}, {2, 0, 0}, 0.5, 0, kTwoPi, {0, 0, 1}};
  const Ellipse tilted{{0, 0, 0}, {2, 0, 0}, 0.5, 0, kTwoPi, {0, 1, 0}};
  BulgePolyline polyline;
  EXPECT_FALSE(flatten_ellipse_xy(tilted, 0, polyline));
  // The ellipse is acceptable here, so the refusal comes from the tolerance alone. Zero would not
  // serve, as it asks for the default.
  EXPECT_FALSE(flatten_ellipse_xy(flat, -1, polyline));
  EXPECT_FALSE(flatten_ellipse_xy(flat, std::numeric_limits<double>::quiet_NaN(), polyline));
  // The extrusion is +Z, but the major axis rises by 0.5, far over the 1e-9 of its length that
  // ellipse_form lets pass as flat.
  const Ellipse major_leaves_plane{{0, 0, 0}, {3, 0, 0.5}, 0.5, 0, kTwoPi, {0, 0, 1}};
  EXPECT_EQ(EllipseForm::kLines3d, ellipse_form(major_leaves_plane));
  CircleArc arc;
  EXPECT_FALSE(ellipse_circle_arc(flat, arc));
  std::vector<Point3> points;
  EXPECT_TRUE(flatten_ellipse_3d(flat, 0, points)) << "any plane takes points";
}

TEST(EllipseFlattening, EqualParametersSweepTheWholeEllipse) {
  // A difference of 0 and one of 2 pi both leave a remainder near 0 or a whole turn, while half a
  // turn is near neither.
  EXPECT_TRUE(ellipse_is_full({{0, 0, 0}, {1, 0, 0}, 0.5, 1, 1, {0, 0, 1}}));
  EXPECT_TRUE(ellipse_is_full({{0, 0, 0}, {1, 0, 0}, 0.5, -kPi, kPi, {0, 0, 1}}));
  EXPECT_FALSE(ellipse_is_full({{0, 0, 0}, {1, 0, 0}, 0.5, 0, kPi, {0, 0, 1}}));
}

TEST(EllipseFlattening, PlaneArcsRunEitherWay) {
  // The same ellipse drawn counterclockwise and clockwise (minor on the
  // major's right): the same vertices, bulges of opposite sign.
  const EllipticArc2 left{{0, 0}, {4, 0}, {0, 1}, 0, 1.5};
  const EllipticArc2 right{{0, 0}, {4, 0}, {0, -1}, 0, 1.5};
  std::vector<BulgeVertex> a, b;
  ASSERT_TRUE(flatten_elliptic_arc(left, false, 1e-3, a));
  ASSERT_TRUE(flatten_elliptic_arc(right, false, 1e-3, b));
  // Mirroring changes no distance, so both runs should break into pieces at the same parameters,
  // and the vertices can be compared one by one.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_DOUBLE_EQ(a[i].x, b[i].x);
    EXPECT_DOUBLE_EQ(a[i].y, -b[i].y);
    EXPECT_DOUBLE_EQ(a[i].bulge, -b[i].bulge);
  }
  // A zero sweep is refused at this level; for an Ellipse with equal parameters, parameter_sweep
  // has already made it 2 pi. Likewise tolerance 0 means the default only to the calls that take
  // an Ellipse.
  EXPECT_FALSE(flatten_elliptic_arc({{0, 0}, {4, 0}, {0, 1}, 0, 0}, false, 1e-3, a));
  EXPECT_FALSE(flatten_elliptic_arc(left, false, 0, a));
}

}  // namespace
}  // namespace travo
