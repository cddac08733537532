// Tests of HATCH written as the SOLIDs of its solid fill or the LINEs of
// its pattern.
#include "later/entity_hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/region_fill.h"
#include "later/corpus_records.h"
#include "later/hatch_test_records.h"

namespace travo {
namespace {

using testing::HatchGroups;
using testing::written_entities;
using testing::WrittenEntity;

constexpr double kPi = std::numbers::pi;

struct Converted {
  std::vector<WrittenEntity> entities;
  std::string diverted;
};

Converted converted(const EntityRecord& hatch, double tolerance = 0) {
  HatchWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_hatch(hatch, {tolerance}, work, out));
  return {written_entities(out.drawing), out.diverted};
}

SolidCorners corners_of(const WrittenEntity& solid) {
  return {{solid.point(10), solid.point(11), solid.point(12), solid.point(13)}};
}

// The area the SOLIDs cover, every one of them checked to be a SOLID.
double solid_area_of(const std::vector<WrittenEntity>& entities) {
  double area = 0;
  for (const WrittenEntity& e : entities) {
    EXPECT_EQ("SOLID", e.name);
    area += solid_area(corners_of(e));
  }
  return area;
}

// How much a flattened circle of `radius` may lose of its area under the
// default chord tolerance: its perimeter times the tolerance.
double circle_loss(double radius) { return 2 * kPi * radius * default_chord_tolerance(2 * radius); }

// A 10 by 10 square from (0, 0).
HatchGroups& square_path(HatchGroups& hatch, double x0 = 0, double y0 = 0, double size = 10) {
  return hatch.edge_path(4)
      .line({x0, y0}, {x0 + size, y0})
      .line({x0 + size, y0}, {x0 + size, y0 + size})
      .line({x0 + size, y0 + size}, {x0, y0 + size})
      .line({x0, y0 + size}, {x0, y0})
      .end_path();
}

TEST(ConvertHatchTest, SolidSquareWithACircularIslandCoversTheAreaBetween) {
  struct Case {
    const char* island;
    double lost;  // the most area the flattened island may take or give
  };
  const Case cases[] = {{"one arc counter-clockwise", circle_loss(2)},
                        {"two arcs clockwise", circle_loss(2)},
                        {"polyline of two half circles", circle_loss(2)}};
  for (const Case& c : cases) {
    HatchGroups hatch;
    square_path(hatch.head(true, 2, 2.5));
    std::string island = c.island;
    if (island == "one arc counter-clockwise") {
      hatch.edge_path(1, 0).arc({5, 5}, 2, 0, 360).end_path();
    } else if (island == "two arcs clockwise") {
      // Clockwise from 90 to 270 and back, stored as 360 - angle.
      hatch.edge_path(2, 0).arc({5, 5}, 2, 270, 90, false).arc({5, 5}, 2, 90, 270, false).end_path();
    } else {
      hatch.polyline_path({{3, 5, 1}, {7, 5, 1}}, true, 0);
    }
    hatch.style(0).end();
    Converted out = converted(hatch.record());
    EXPECT_EQ("", out.diverted) << c.island;
    double area = solid_area_of(out.entities);
    EXPECT_NEAR(100 - 4 * kPi, area, c.lost) << c.island;
    EXPECT_GT(std::fabs(100 - 4 * kPi - area), 0) << c.island;  // flattened, not a circle
    for (const WrittenEntity& solid : out.entities) {
      EXPECT_EQ("HATCHES", solid.value(8));
      for (int corner = 0; corner < 4; ++corner) {
        Point2 p = solid.point(10 + corner);
        EXPECT_EQ(2.5, solid.real(30 + corner));
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 10);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 10);
      }
    }
  }
}

TEST(ConvertHatchTest, AClockwiseArcRunsFromTheComplementOfItsStartAngle) {
  // A quarter disc as ezdxf writes it with a clockwise arc from (0, 1) to
  // (1, 0): 50 = 270, 51 = 360, 73 = 0.
  HatchGroups hatch;
  hatch.head(true, 1).edge_path(3).line({0, 0}, {0, 1}).arc({0, 0}, 1, 270, 360, false).line({1, 0}, {0, 0});
  hatch.end_path().style(0).end();
  Converted out = converted(hatch.record());
  EXPECT_NEAR(kPi / 4, solid_area_of(out.entities), circle_loss(1));
  for (const WrittenEntity& solid : out.entities) {
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_GE(solid.point(10 + corner).x, 0);
      EXPECT_GE(solid.point(10 + corner).y, 0);
    }
  }
}

TEST(ConvertHatchTest, EllipticArcEdgesBoundTheHalfEllipse) {
  // The upper half of the ellipse of semi-axes 4 and 2, closed by its
  // major axis: 4 pi. Clockwise edges store 360 - angle.
  struct Case {
    const char* name;
    Point2 major;
    double start;
    double end;
    bool ccw;
    Point2 from;
    Point2 to;
  };
  const Case cases[] = {
      {"counter-clockwise", {4, 0}, 0, 180, true, {-4, 0}, {4, 0}},
      {"clockwise", {4, 0}, 180, 360, false, {4, 0}, {-4, 0}},
      {"turned major axis", {-4, 0}, 180, 360, true, {-4, 0}, {4, 0}},
  };
  for (const Case& c : cases) {
    HatchGroups hatch;
    hatch.head(true, 1).edge_path(2).ellipse({0, 0}, c.major, 0.5, c.start, c.end, c.ccw).line(c.from, c.to);
    hatch.end_path().style(0).end();
    Converted out = converted(hatch.record());
    EXPECT_EQ("", out.diverted) << c.name;
    EXPECT_NEAR(4 * kPi, solid_area_of(out.entities), 2 * kPi * 4 * default_chord_tolerance(8)) << c.name;
  }
}

TEST(ConvertHatchTest, EllipticArcAnglesAreAnglesNotParameters) {
  // The sector from the major axis to the line at 45 degrees of the
  // ellipse of semi-axes 4 and 2: that line meets the ellipse at parameter
  // atan(2), and the sector's area is a b t / 2.
  HatchGroups hatch;
  hatch.head(true, 1).edge_path(3).line({0, 0}, {4, 0}).ellipse({0, 0}, {4, 0}, 0.5, 0, 45);
  double t = std::atan(2.0);
  hatch.line({4 * std::cos(t), 2 * std::sin(t)}, {0, 0}).end_path().style(0).end();
  Converted out = converted(hatch.record());
  EXPECT_NEAR(4 * t, solid_area_of(out.entities), 2 * kPi * 4 * default_chord_tolerance(8));
}

TEST(ConvertHatchTest, PolylinePathsWithBulges) {
  struct Case {
    const char* name;
    std::initializer_list<BulgeVertex> vertices;
    bool closed;
    double area;
  };
  const Case cases[] = {
      // A 10 by 4 rectangle with half circles out at both ends.
      {"stadium", {{0, 0, 0}, {10, 0, 1}, {10, 4, 0}, {0, 4, 1}}, true, 40 + 4 * kPi},
      // The same half circles bitten in.
      {"bitten", {{0, 0, 0}, {10, 0, -1}, {10, 4, 0}, {0, 4, -1}}, true, 40 - 4 * kPi},
      // An open path closes straight, whatever its last bulge.
      {"open", {{0, 0, 0}, {10, 0, 1}, {10, 4, 0}, {0, 4, 1}}, false, 40 + 2 * kPi},
      // A quarter-circle bulge (tan 22.5 degrees) over a chord of 10: radius
      // squared 50, the segment r^2 (theta - sin theta) / 2.
      {"quarter", {{0, 0, std::tan(kPi / 8)}, {10, 0, 0}}, true, 25 * (kPi / 2 - 1)},
  };
  for (const Case& c : cases) {
    HatchGroups hatch;
    hatch.head(true, 1).polyline_path(c.vertices, c.closed).style(0).end();
    Converted out = converted(hatch.record());
    EXPECT_EQ("", out.diverted) << c.name;
    EXPECT_NEAR(c.area, solid_area_of(out.entities), 2 * circle_loss(5)) << c.name;
  }
}

TEST(ConvertHatchTest, SplineEdges) {
  const double half = std::sqrt(0.5);
  struct Case {
    const char* name;
    HatchGroups hatch;
    double area;
  };
  std::vector<Case> cases;
  {
    // A quadratic Bezier over a chord of 10 encloses 2/3 of its control
    // triangle: 100 / 3.
    Case c{"quadratic", {}, 100.0 / 3.0};
    c.hatch.head(true, 1).edge_path(2).spline(2, {0, 0, 0, 1, 1, 1}, {{0, 0}, {5, 10}, {10, 0}});
    c.hatch.line({10, 0}, {0, 0}).end_path().style(0).end();
    cases.push_back(std::move(c));
  }
  {
    // A rational quadratic with middle weight cos 45 degrees is a quarter
    // of the unit circle.
    Case c{"rational", {}, kPi / 4};
    c.hatch.head(true, 1).edge_path(3).line({0, 0}, {1, 0});
    c.hatch.spline(2, {0, 0, 0, 1, 1, 1}, {{1, 0}, {1, 1}, {0, 1}}, {1, half, 1});
    c.hatch.line({0, 1}, {0, 0}).end_path().style(0).end();
    cases.push_back(std::move(c));
  }
  {
    // Fit points on a line: the curve through them is that line, and with
    // two more edges the boundary is a right triangle.
    Case c{"fit points", {}, 50};
    c.hatch.head(true, 1).edge_path(3).spline(3, {}, {}, {}, {{0, 0}, {4, 0}, {10, 0}});
    c.hatch.line({10, 0}, {0, 10}).line({0, 10}, {0, 0}).end_path().style(0).end();
    cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    Converted out = converted(c.hatch.record());
    EXPECT_EQ("", out.diverted) << c.name;
    EXPECT_NEAR(c.area, solid_area_of(out.entities), 1e-3 * c.area) << c.name;
  }
}

TEST(ConvertHatchTest, PatternLinesOverASquareAreCutAtItsSides) {
  // Horizontal lines one apart over the square from (0.5, 0.5) to (9.5, 9.5):
  // the lines y = 1 to 9, each from x = 0.5 to 9.5.
  HatchGroups hatch;
  square_path(hatch.head(false, 1), 0.5, 0.5, 9).style(0).pattern(1).pattern_line(0, {0, 0}, {0, 1}).end();
  Converted out = converted(hatch.record());
  ASSERT_EQ(9u, out.entities.size());
  for (std::size_t i = 0; i < out.entities.size(); ++i) {
    const WrittenEntity& line = out.entities[i];
    EXPECT_EQ("LINE", line.name);
    EXPECT_EQ("HATCHES", line.value(8));
    EXPECT_EQ(0.5, line.real(10));
    EXPECT_EQ(9.5, line.real(11));
    EXPECT_EQ(1.0 + i, line.real(20));
    EXPECT_EQ(1.0 + i, line.real(21));
    EXPECT_EQ(0, line.real(30));
    EXPECT_EQ(0, line.real(31));
  }
}

TEST(ConvertHatchTest, EveryPatternLineLiesInsideTheBoundary) {
  // Two families, one dashed, over a square with a square island.
  HatchGroups hatch;
  square_path(hatch.head(false, 2));
  square_path(hatch, 3, 3, 4).style(0).pattern(2);
  hatch.pattern_line(45, {0, 0}, {-0.5, 0.5}).pattern_line(-30, {1, 0}, {0.3, 0.7}, {0.5, -0.25, 0}).end();
  Converted out = converted(hatch.record());
  EXPECT_EQ("", out.diverted);
  EXPECT_GT(out.entities.size(), 40u);
  const double margin = 1e-9;
  for (const WrittenEntity& line : out.entities) {
    EXPECT_EQ("LINE", line.name);
    for (Point2 p : {line.point(10), line.point(11), 0.5 * (line.point(10) + line.point(11))}) {
      EXPECT_GE(p.x, -margin);
      EXPECT_LE(p.x, 10 + margin);
      EXPECT_GE(p.y, -margin);
      EXPECT_LE(p.y, 10 + margin);
      bool in_island = p.x > 3 + margin && p.x < 7 - margin && p.y > 3 + margin && p.y < 7 - margin;
      EXPECT_FALSE(in_island) << p.x << " " << p.y;
    }
  }
}

TEST(ConvertHatchTest, SeenFromBelowTheFillIsMirroredInX) {
  // Object coordinates of extrusion -Z have X along world -X and Z along
  // world -Z.
  HatchGroups solid;
  square_path(solid.head(true, 1, 3, -1), 1, 0, 1).style(0).end();
  Converted out = converted(solid.record());
  ASSERT_EQ(1u, out.entities.size());
  for (int corner = 0; corner < 4; ++corner) {
    Point2 p = out.entities[0].point(10 + corner);
    EXPECT_TRUE(p.x == -1 || p.x == -2) << p.x;
    EXPECT_TRUE(p.y == 0 || p.y == 1) << p.y;
    EXPECT_EQ(-3, out.entities[0].real(30 + corner));
  }
  EXPECT_NEAR(1, solid_area_of(out.entities), 1e-12);

  // A pattern line at 30 degrees through (1, 0) mirrors to 150 degrees
  // through (-1, 0).
  HatchGroups pattern;
  square_path(pattern.head(false, 1, 0, -1), 0, 0, 4).style(0).pattern(1);
  pattern.pattern_line(30, {1, 0}, {0, 100}).end();
  out = converted(pattern.record());
  ASSERT_EQ(1u, out.entities.size());
  Point2 a = out.entities[0].point(10), b = out.entities[0].point(11);
  EXPECT_NEAR(0, cross(b - a, Point2{-1, 0} - a), 1e-12);  // through (-1, 0)
  EXPECT_NEAR(0, cross(b - a, Point2{std::cos(150 * kPi / 180), std::sin(150 * kPi / 180)}), 1e-12);
  EXPECT_LE(std::max(a.x, b.x), 1e-12);  // inside the mirrored square
}

TEST(ConvertHatchTest, TheStyleChoosesThePathsFilled) {
  // A square 10 (external), an island 6 (outermost) and in it an island 2.
  struct Case {
    long style;
    double area;
  };
  const Case cases[] = {{0, 100 - 36 + 4}, {1, 100 - 36}, {2, 100}, {7, 100 - 36 + 4}};
  for (const Case& c : cases) {
    HatchGroups hatch;
    square_path(hatch.head(true, 3));
    hatch.polyline_path({{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}}, true, 16);
    hatch.polyline_path({{4, 4, 0}, {6, 4, 0}, {6, 6, 0}, {4, 6, 0}}, true, 0);
    hatch.style(c.style).end();
    EXPECT_NEAR(c.area, solid_area_of(converted(hatch.record()).entities), 1e-9) << c.style;
  }
  // Without the flags asked for, every path is filled.
  HatchGroups unflagged;
  unflagged.head(true, 2).polyline_path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true, 0);
  unflagged.polyline_path({{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}}, true, 0).style(2).end();
  EXPECT_NEAR(64, solid_area_of(converted(unflagged.record()).entities), 1e-9);
}

TEST(ConvertHatchTest, WhatCannotBeDrawnGoesWholeToTheNonCompatibleFile) {
  std::vector<std::pair<const char*, HatchGroups>> cases;
  auto add_case = [&cases](const char* name) -> HatchGroups& {
    return cases.emplace_back(name, HatchGroups()).second;
  };
  square_path(add_case("tilted").head(true, 1, 0, 0.5).add(220, 0.5)).style(0).end();
  add_case("fewer paths than announced")
      .head(true, 2)
      .polyline_path({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})
      .style(0)
      .end();
  add_case("fewer edges than announced")
      .head(true, 1)
      .edge_path(3)
      .line({0, 0}, {1, 0})
      .line({1, 0}, {1, 1})
      .end_path()
      .style(0)
      .end();
  add_case("unknown edge type")
      .head(true, 1)
      .edge_path(1)
      .add_integer(72, 9)
      .point(10, {0, 0})
      .end_path()
      .style(0)
      .end();
  add_case("coordinate not a number")
      .head(true, 1)
      .polyline_path({{0, 0, 0}, {NAN, 0, 0}, {1, 1, 0}})
      .style(0)
      .end();
  add_case("arc of no radius").head(true, 1).edge_path(1).arc({0, 0}, 0, 0, 360).end_path().style(0).end();
  add_case("spline knots that do not fit")
      .head(true, 1)
      .edge_path(2)
      .spline(2, {0, 1}, {{0, 0}, {5, 10}, {10, 0}})
      .line({10, 0}, {0, 0})
      .end_path()
      .style(0)
      .end();
  add_case("no paths").head(true, 0).style(0).end();
  add_case("no area").head(true, 1).polyline_path({{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}).style(0).end();
  square_path(add_case("pattern without lines").head(false, 1)).style(0).pattern(0).end();
  square_path(add_case("pattern lines fewer than announced").head(false, 1))
      .style(0)
      .pattern(2)
      .pattern_line(0, {0, 0}, {0, 1})
      .end();
  // Lines 1e-9 apart over a square of 10 pass the bound on pattern lines.
  square_path(add_case("too many pattern lines").head(false, 1))
      .style(0)
      .pattern(1)
      .pattern_line(0, {0, 0}, {0, 1e-9})
      .end();
  // Lines 3e-5 apart, 333,333 of them, pass the bound on the entities of one
  // HATCH, within the kernel's bounds.
  square_path(add_case("too many entities").head(false, 1))
      .style(0)
      .pattern(1)
      .pattern_line(0, {0, 0}, {0, 3e-5})
      .end();
  for (const auto& [name, hatch] : cases) {
    HatchWork work;
    TextLaterOutput out;
    EXPECT_TRUE(convert_hatch(hatch.record(), {}, work, out)) << name;
    EXPECT_EQ("", out.drawing) << name;
    TextLaterOutput whole;
    whole.entity(hatch.record());
    EXPECT_EQ(whole.drawing, out.diverted) << name;
  }
}

TEST(ConvertHatchTest, AHatchCutShortAnywhereIsWrittenWholeOrNotAtAll) {
  HatchGroups hatch;
  hatch.head(false, 2).polyline_path({{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, 0}});
  hatch.edge_path(3).line({2, 2}, {4, 2}).arc({3, 2}, 1, 0, 180).ellipse({3, 3}, {1, 0}, 0.5, 0, 360);
  hatch.end_path().style(0).pattern(1).pattern_line(45, {0, 0}, {-1, 1}, {1, -0.5}).end();
  const EntityRecord& whole = hatch.record();
  HatchWork work;
  for (std::size_t size = 1; size <= whole.size(); ++size) {
    EntityRecord cut;
    for (std::size_t i = 0; i < size; ++i) cut.add(whole[i].code, whole[i].value());
    TextLaterOutput out;
    EXPECT_TRUE(convert_hatch(cut, {}, work, out)) << size;
    TextLaterOutput as_read;
    as_read.entity(cut);
    if (size == whole.size()) {
      EXPECT_NE("", out.drawing);
    }
    if (out.drawing.empty()) {
      EXPECT_EQ(as_read.drawing, out.diverted) << size;
    } else {
      EXPECT_EQ("", out.diverted) << size;
    }
  }
}

TEST(ConvertHatchTest, OtherEntitiesAreNotItsCase) {
  HatchWork work;
  TextLaterOutput out;
  EntityRecord solid;
  solid.add(0, "SOLID");
  EXPECT_FALSE(convert_hatch(solid, {}, work, out));
  EXPECT_EQ("", out.drawing);
  EXPECT_EQ("", out.diverted);
}

TEST(ConvertHatchTest, AUserChordToleranceSetsHowFinelyCurvesAreCut) {
  // A disc of radius 10: the area lost to flattening shrinks with the
  // tolerance and stays within perimeter times tolerance.
  double previous_loss = INFINITY;
  for (double tolerance : {0.5, 0.05, 0.005}) {
    HatchGroups hatch;
    hatch.head(true, 1).edge_path(1).arc({0, 0}, 10, 0, 360).end_path().style(0).end();
    double loss = 100 * kPi - solid_area_of(converted(hatch.record(), tolerance).entities);
    EXPECT_GT(loss, 0) << tolerance;
    EXPECT_LE(loss, 2 * kPi * 10 * tolerance) << tolerance;
    EXPECT_LT(loss, previous_loss) << tolerance;
    previous_loss = loss;
  }
}

// The hatches of the public drawings; their boundaries, read with ezdxf,
// are squares of 30 (r2010_qcad_example00.dxf) and a rectangle
// (r2013_acad2017_2Dhatch.dxf). The patterns' lines inside them add up to
// the lengths that ezdxf's hatching (ezdxf.render.hatching) gives.
TEST(ConvertHatchTest, TheHatchesOfThePublicDrawings) {
  struct Case {
    const char* drawing;
    int hatch;
    bool solid;
    Point2 low;
    Point2 high;
    double line_length;
  };
  std::vector<Case> cases = {
      {"r2013_acad2017_2Dhatch.dxf",
       0,
       true,
       {8.363582959150946, 12.81620762335862},
       {16.3228533969654, 17.96138254370558},
       0},
  };
  const Point2 squares[] = {{200, -70}, {0, -30},   {40, -30},  {80, -30},   {120, -30},  {160, -30},
                            {200, -30}, {0, -70},   {40, -70},  {80, -70},   {120, -70},  {160, -70},
                            {0, -110},  {40, -110}, {80, -110}, {120, -110}, {160, -110}, {200, -110}};
  const double lengths[] = {120.015,    260.01,     636.396103, 270.0, 523.125,    360.0,
                            274.809375, 1620.03375, 528.915872, 540.0, 741.820103, 766.901991};
  for (int i = 0; i < 18; ++i) {
    cases.push_back({"r2010_qcad_example00.dxf", i, i >= 12, squares[i], squares[i] + Point2{30, 30},
                     i < 12 ? lengths[i] : 0});
  }
  for (const Case& c : cases) {
    testing::DrawingRecords drawing =
        testing::read_drawing_records(std::filesystem::path(TRAVO_CORPUS_DIR) / c.drawing, "HATCH");
    if (!drawing.read) GTEST_SKIP() << "no corpus";
    ASSERT_LT(c.hatch, static_cast<int>(drawing.entities.size())) << c.drawing;
    Converted out = converted(drawing.entities[c.hatch]);
    EXPECT_EQ("", out.diverted) << c.drawing << " " << c.hatch;
    ASSERT_FALSE(out.entities.empty()) << c.drawing << " " << c.hatch;
    const double margin = 1e-9 * 300;
    double area = 0, line_length = 0;
    for (const WrittenEntity& e : out.entities) {
      EXPECT_EQ(c.solid ? "SOLID" : "LINE", e.name) << c.drawing << " " << c.hatch;
      if (c.solid) area += solid_area(corners_of(e));
      if (!c.solid) line_length += distance(e.point(10), e.point(11));
      for (int corner = 0; corner < (c.solid ? 4 : 2); ++corner) {
        Point2 p = e.point(10 + corner);
        EXPECT_TRUE(p.x >= c.low.x - margin && p.x <= c.high.x + margin && p.y >= c.low.y - margin &&
                    p.y <= c.high.y + margin)
            << c.drawing << " " << c.hatch << ": " << p.x << " " << p.y;
      }
    }
    if (c.solid) {
      EXPECT_NEAR((c.high.x - c.low.x) * (c.high.y - c.low.y), area, 1e-9) << c.drawing << " " << c.hatch;
    } else {
      EXPECT_NEAR(c.line_length, line_length, 1e-6 * c.line_length) << c.drawing << " " << c.hatch;
    }
  }
}

}  // namespace
}  // namespace travo
