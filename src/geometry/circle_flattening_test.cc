// Tests of circles and arcs mirrored into world XY and turned into points.
#include "geometry/circle_flattening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"

namespace travo {
namespace {

using test::chain_gap;
using test::chain_length;

// Compares flattened and mirrored arcs with points worked out directly from the circle's equation.
// One table of cases drives the tests of tolerance, end points and length, while the point limit,
// the refusals, the sweep and the mirroring under a -Z extrusion have tests of their own. The
// reference points pass through the same object axes as the flattened ones, so the comparisons
// judge the flattening rather than the axis rule.
constexpr double kPi = std::numbers::pi;

// A point of the circle at `degrees`, worked out in object coordinates and
// carried to the world.
Point3 true_point(const CircleArc& arc, const Ocs& ocs, double degrees) {
  const double a = degrees * kPi / 180;
  return ocs_to_wcs(ocs, arc.centre + Point3{arc.radius * std::cos(a), arc.radius * std::sin(a), 0});
}

// Gives steps + 1 points from start to end, both included. The angle may run past 360, as 300 to
// 45 does up to 405, which sine and cosine take without reduction.
std::vector<Point3> dense_true_arc(const CircleArc& arc, const Ocs& ocs, int steps) {
  const double start = arc.full_circle ? 0 : arc.start_angle;
  const double sweep = arc.full_circle ? 360 : arc_sweep_degrees(arc.start_angle, arc.end_angle);
  std::vector<Point3> out;
  for (int i = 0; i <= steps; ++i) out.push_back(true_point(arc, ocs, start + sweep * i / steps));
  return out;
}

struct TiltedCase {
  const char* name;
  CircleArc arc;
  Point3 extrusion;
  double tolerance;  // 0: the default
};

// The rows vary plane, sweep and tolerance. In the coarse row the tolerance of 10 exceeds the
// radius of 3, so the quarter-turn limit decides: 270 degrees take 3 chords.
const TiltedCase kTiltedCases[] = {
    {"full circle in the front plane", {{1, 2, 3}, 10, 0, 360, true}, {0, -1, 0}, 0},
    {"full circle leaning", {{-4, 0, 7}, 2.5, 0, 360, true}, {0.3, -0.6, 0.74}, 0.001},
    {"arc across zero degrees", {{0, 0, 0}, 100, 300, 45, false}, {1, 1, 1}, 0},
    {"short arc", {{5, 5, 5}, 1, 10, 12, false}, {-1, 0, 0.2}, 1e-6},
    {"arc with coarse tolerance", {{0, 0, 0}, 3, 0, 270, false}, {0, 1, 1}, 10},
    {"flat circle works too", {{2, 2, 0}, 4, 0, 360, true}, {0, 0, 1}, 0},
};

TEST(CircleFlattening, TiltedPointsLieOnTheCircleWithinTheTolerance) {
  for (const TiltedCase& c : kTiltedCases) {
    Ocs ocs;
    ASSERT_TRUE(make_ocs(c.extrusion, ocs));
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_circle_arc(c.arc, c.extrusion, c.tolerance, points)) << c.name;
    // Repeats the choice the flattening makes for a tolerance of 0, so that the bound below is the
    // one it worked to.
    const double tolerance = c.tolerance > 0 ? c.tolerance : default_chord_tolerance(2 * c.arc.radius);
    const Point3 centre = ocs_to_wcs(ocs, c.arc.centre);
    for (const Point3& p : points) {
      EXPECT_NEAR(c.arc.radius, distance(p, centre), 1e-9 * c.arc.radius) << c.name;
      // The right distance from the centre only puts a point on a sphere; lying in the plane
      // through the centre as well puts it on the circle.
      EXPECT_NEAR(0, dot(p - centre, ocs.z_axis), 1e-9 * c.arc.radius) << c.name;
    }
    // Dense points of the true arc are within the tolerance of the chain,
    // and the chain's points within a dense chain's own error of the arc.
    EXPECT_LE(chain_gap(dense_true_arc(c.arc, ocs, 20000), points),
              std::min(tolerance, c.arc.radius) * (1 + 1e-6) + 1e-7 * c.arc.radius)
        << c.name;
  }
}

TEST(CircleFlattening, EndsAndClosure) {
  for (const TiltedCase& c : kTiltedCases) {
    Ocs ocs;
    ASSERT_TRUE(make_ocs(c.extrusion, ocs));
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_circle_arc(c.arc, c.extrusion, c.tolerance, points)) << c.name;
    ASSERT_GE(points.size(), 2u);
    if (c.arc.full_circle) {
      // Compared exactly, not nearly: a full circle must close without a gap.
      EXPECT_EQ(points.front().x, points.back().x) << c.name;
      EXPECT_EQ(points.front().y, points.back().y) << c.name;
      EXPECT_EQ(points.front().z, points.back().z) << c.name;
      continue;
    }
    // Arc ends are computed again here, so they are compared within a small share of the radius.
    EXPECT_LT(distance(true_point(c.arc, ocs, c.arc.start_angle), points.front()), 1e-12 * c.arc.radius)
        << c.name;
    EXPECT_LT(distance(true_point(c.arc, ocs, c.arc.end_angle), points.back()), 1e-12 * c.arc.radius)
        << c.name;
  }
}

TEST(CircleFlattening, LengthIsKept) {
  for (const TiltedCase& c : kTiltedCases) {
    // The row with tolerance 10 and radius 3 has three chords of about 4.24, 12.7 in all against a
    // true 14.1, far outside the bound below.
    if (c.tolerance > c.arc.radius) continue;  // a square is no circle
    std::vector<Point3> points;
    ASSERT_TRUE(flatten_circle_arc(c.arc, c.extrusion, c.tolerance, points)) << c.name;
    const double sweep = c.arc.full_circle ? 360 : arc_sweep_degrees(c.arc.start_angle, c.arc.end_angle);
    const double true_length = c.arc.radius * sweep * kPi / 180;
    // A chord of angle a is shorter than its arc by a share of about a * a / 24; at 0.04 radians
    // that is about 7e-5, well within 1e-3.
    EXPECT_NEAR(1, chain_length(points) / true_length, 1e-3) << c.name;
  }
}

TEST(CircleFlattening, PointCountIsBounded) {
  std::vector<Point3> points;
  // So small a tolerance asks for far more chords than allowed, so the count is clamped to
  // kMaxCurvePoints - 1 chords, which makes kMaxCurvePoints points.
  ASSERT_TRUE(flatten_circle_arc({{0, 0, 0}, 1e6, 0, 360, true}, {1, 0, 0}, 1e-300, points));
  EXPECT_LE(points.size(), kMaxCurvePoints);
  EXPECT_EQ(points.front().y, points.back().y);
}

TEST(CircleFlattening, UnusableInputIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Refused {
    const char* name;
    CircleArc arc;
    Point3 extrusion;
    double tolerance;
  };
  // Each row spoils one value and keeps the others usable, so the refusal can be traced to it. The
  // row with a bad angle has to be an arc, since a full circle ignores its angles.
  const Refused cases[] = {
      {"zero radius", {{0, 0, 0}, 0, 0, 360, true}, {1, 0, 0}, 0},
      {"negative radius", {{0, 0, 0}, -1, 0, 360, true}, {1, 0, 0}, 0},
      {"centre not a number", {{nan, 0, 0}, 1, 0, 360, true}, {1, 0, 0}, 0},
      {"angle not a number", {{0, 0, 0}, 1, nan, 90, false}, {1, 0, 0}, 0},
      {"zero extrusion", {{0, 0, 0}, 1, 0, 360, true}, {0, 0, 0}, 0},
      {"negative tolerance", {{0, 0, 0}, 1, 0, 360, true}, {1, 0, 0}, -0.1},
  };
  for (const Refused& c : cases) {
    // Starts with three points, so that an empty result shows the refusal cleared them.
    std::vector<Point3> points(3);
    EXPECT_FALSE(flatten_circle_arc(c.arc, c.extrusion, c.tolerance, points)) << c.name;
    EXPECT_TRUE(points.empty()) << c.name;
  }
}

TEST(CircleFlattening, SweepRunsCounterclockwise) {
  EXPECT_DOUBLE_EQ(90, arc_sweep_degrees(0, 90));
  // The difference of -340 is brought to 20, so the sweep crosses zero degrees.
  EXPECT_DOUBLE_EQ(20, arc_sweep_degrees(350, 10));
  EXPECT_DOUBLE_EQ(270, arc_sweep_degrees(90, 0));
  EXPECT_DOUBLE_EQ(180, arc_sweep_degrees(-90, 90));
  EXPECT_DOUBLE_EQ(360, arc_sweep_degrees(30, 30));
  // 720 reduces to 0, and a zero sweep counts as one whole turn.
  EXPECT_DOUBLE_EQ(360, arc_sweep_degrees(0, 720));
}

// Whether world point p lies on the world arc (extrusion +Z).
bool on_world_arc(const CircleArc& arc, const Point3& p) {
  const double dx = p.x - arc.centre.x, dy = p.y - arc.centre.y;
  if (std::fabs(std::hypot(dx, dy) - arc.radius) > 1e-9 || std::fabs(p.z - arc.centre.z) > 1e-9) {
    return false;
  }
  const double angle = std::atan2(dy, dx) * 180 / kPi;
  // atan2 answers between -180 and 180, but the sweep from the start reduces that to one turn, so
  // arcs across zero degrees need no case of their own.
  const double from_start = arc_sweep_degrees(arc.start_angle, angle);
  // A point on the start itself sweeps 360, or just under it after rounding, so values close to a
  // whole turn are accepted too.
  return from_start <= arc_sweep_degrees(arc.start_angle, arc.end_angle) + 1e-7 || from_start >= 360 - 1e-7;
}

TEST(CircleFlattening, MinusZArcKeepsItsPictureInWorldXY) {
  // The second arc crosses zero degrees: 300 to 30 becomes 150 to 240 in world XY.
  const CircleArc arcs[] = {
      {{3, 4, 2}, 5, 10, 100, false},
      {{-7, 1, -3}, 2, 300, 30, false},
      {{0, 0, 0}, 1, 0, 360, true},
  };
  Ocs ocs;
  ASSERT_TRUE(make_ocs({0, 0, -1}, ocs));
  for (const CircleArc& arc : arcs) {
    CircleArc world;
    ASSERT_TRUE(arc_in_world_xy(arc, -1, world));
    EXPECT_EQ(arc.full_circle, world.full_circle);
    for (const Point3& p : dense_true_arc(arc, ocs, 360)) EXPECT_TRUE(on_world_arc(world, p));
    // The start and end checks below mean nothing for a full circle, whose angles are ignored.
    if (arc.full_circle) continue;
    // Mirrored, the arc runs the other way: its world start is the object end.
    const double a = world.start_angle * kPi / 180;
    const Point3 world_start{world.centre.x + world.radius * std::cos(a),
                             world.centre.y + world.radius * std::sin(a), world.centre.z};
    EXPECT_LT(distance(world_start, true_point(arc, ocs, arc.end_angle)), 1e-9);
    EXPECT_GE(world.start_angle, 0);
    EXPECT_LT(world.end_angle, 360);
  }
}

TEST(CircleFlattening, WorldXYTakesOnlyZExtrusions) {
  const CircleArc arc{{1, 2, 3}, 4, 5, 6, false};
  CircleArc world;
  ASSERT_TRUE(arc_in_world_xy(arc, 1, world));
  EXPECT_EQ(arc.centre.x, world.centre.x);
  EXPECT_EQ(arc.start_angle, world.start_angle);
  // Sign 0 is what z_extrusion_sign gives for a leaning extrusion, so such arcs are turned away
  // here.
  EXPECT_FALSE(arc_in_world_xy(arc, 0, world));
}

}  // namespace
}  // namespace travo
