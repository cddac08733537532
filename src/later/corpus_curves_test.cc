// Tests of the ellipses and splines of public drawings: each written within
// the chord tolerance of its true curve.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "geometry/chord_tolerance.h"
#include "geometry/curve_test_support.h"
#include "later/corpus_records.h"
#include "later/curve_test_reading.h"
#include "later/entity_ellipse.h"
#include "later/entity_spline.h"

namespace travo {
namespace {

// Converts the ellipses and splines of four drawings with default settings and measures how far
// the written polyline strays from the exact curve. Each entity is read twice: the converter under
// test writes it as text, which is parsed back into vertices, while true_curve samples the same
// record densely from its definition. The gap between the two must stay within the default
// tolerance for that curve's size.
struct CorpusCurves {
  const char* drawing;
  const char* type;
  std::size_t count;
  const char* first_entity;  // the name of the first entity written
};

const CorpusCurves kCases[] = {
    {"r2013_acad2017_2Dellipses.dxf", "ELLIPSE", 3, "POLYLINE"},
    {"r2007_librecad_ellipses_arcs.dxf", "ELLIPSE", 2, "POLYLINE"},
    {"r2010_qcad_example00.dxf", "SPLINE", 6, "POLYLINE"},
    {"r10_trimesh_cycloidal_spline.dxf", "SPLINE", 1, "POLYLINE"},
};

// The true curve of an entity, sampled densely, and its tolerance.
std::vector<Point3> true_curve(const EntityRecord& entity, double& tolerance) {
  // The size behind the tolerance differs by type: an ellipse takes its full major axis, twice the
  // stored half axis, and a spline the extent of its control points.
  if (entity.name() == "ELLIPSE") {
    const Ellipse ellipse = read_ellipse(entity);
    tolerance = default_chord_tolerance(2 * length(ellipse.major_axis));
    return test::dense_ellipse(ellipse, 20000);
  }
  SplineWork work;
  SplineEntity spline;
  read_spline(entity, work, spline);
  tolerance = default_chord_tolerance(points_extent(spline.control_points));
  const std::vector<double> weights(spline.weights.begin(), spline.weights.end());
  return test::dense_spline(spline.degree, work.knots, work.control_points, weights, 20000);
}

TEST(CorpusCurvesTest, EveryCurveIsWrittenWithinTheToleranceOfItsTrueCourse) {
  for (const CorpusCurves& c : kCases) {
    const testing::DrawingRecords drawing =
        testing::read_drawing_records(std::filesystem::path(TRAVO_CORPUS_DIR) / c.drawing, c.type);
    // The skip ends the whole test at the first drawing that can't be read, so later cases don't
    // run either.
    if (!drawing.read) GTEST_SKIP() << "no corpus";
    // Without the count, a drawing that yielded no entities would pass with nothing compared.
    ASSERT_EQ(drawing.entities.size(), c.count) << c.drawing;
    for (const EntityRecord& entity : drawing.entities) {
      LaterConversionSettings settings;
      EllipseWork ellipse_work;
      SplineWork spline_work;
      TextLaterOutput out;
      // The spline converter runs only when the ellipse converter returns false for the record.
      ASSERT_TRUE(convert_ellipse(entity, settings, ellipse_work, out) ||
                  convert_spline(entity, settings, spline_work, out))
          << c.drawing;
      EXPECT_EQ(test::entity_names(out.drawing).front(), c.first_entity) << c.drawing;
      double tolerance = 0;
      const std::vector<Point3> dense = true_curve(entity, tolerance);
      const test::ReadPolyline polyline = test::read_polyline(out.drawing);
      if (entity.name() == "ELLIPSE") {
        EXPECT_LE(test::farthest_from_bulged_polyline(dense, polyline.vertices, polyline.closed, 0),
                  tolerance * 1.0001)
            << c.drawing;
      } else {
        EXPECT_LE(test::bulged_gap(dense, polyline.vertices, polyline.closed, polyline.elevation),
                  tolerance * 1.0001)
            << c.drawing;
      }
    }
  }
}

}  // namespace
}  // namespace travo
