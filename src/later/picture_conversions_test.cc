// Tests of the door to the conversions for the later entities that draw a
// picture and for those without one, which are left to the walk.
#include "later/picture_conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "later/curve_test_reading.h"
#include "later/entity_conversions.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::RecordBuilder;

// Offers `entity` through the walk's door; returns whether a conversion
// took it, with what it wrote in `out`.
bool offer(const EntityRecord& entity, TextLaterOutput& out, double tolerance = 0) {
  LaterEntityContext context;
  context.release = 1027;
  context.as_read = &entity;
  LaterEntityState state;
  state.chord_tolerance = tolerance;
  return convert_later_entity(entity, context, state, out);
}

// Entities without a finite or 2D picture: no conversion takes them, so
// the walk moves them whole to the non-compatible file.
TEST(PictureConversionsTest, EntitiesWithoutAPictureAreLeftToTheWalk) {
  const char* names[] = {"XLINE",
                         "RAY",
                         "REGION",
                         "3DSOLID",
                         "BODY",
                         "IMAGE",
                         "WIPEOUT",
                         "OLEFRAME",
                         "OLE2FRAME",
                         "LIGHT",
                         "ACAD_PROXY_ENTITY",
                         "PLANESURFACE",
                         "EXTRUDEDSURFACE",
                         "LOFTEDSURFACE",
                         "REVOLVEDSURFACE",
                         "SWEPTSURFACE",
                         "NURBSURFACE",
                         "PDFUNDERLAY",
                         "DWFUNDERLAY",
                         "DGNUNDERLAY",
                         "SECTION",
                         "CAMERA",
                         "GEOPOSITIONMARKER"};
  for (const char* name : names) {
    RecordBuilder b(name);
    b.text(5, "1F").text(100, "AcDbEntity").text(8, "0").point(10, {1, 2, 0}).point(11, {1, 0, 0});
    b.real(40, 1).real(41, 0.5).integer(70, 1).integer(71, 3);
    TextLaterOutput out;
    EXPECT_FALSE(offer(b.record(), out)) << name;
    EXPECT_EQ(out.drawing, "") << name;
    EXPECT_EQ(out.diverted, "") << name;
  }
}

TEST(PictureConversionsTest, XlineIsLeftToTheWalk) {
  const EntityRecord xline = RecordBuilder("XLINE")
                                 .text(5, "2A")
                                 .text(100, "AcDbEntity")
                                 .text(8, "CONSTRUCTION")
                                 .text(100, "AcDbXline")
                                 .point(10, {5, 5, 0})
                                 .point(11, {1, 0, 0})
                                 .record();
  TextLaterOutput out;
  EXPECT_FALSE(offer(xline, out));
  EXPECT_EQ(out.drawing, "");
}

TEST(PictureConversionsTest, CurvesPassThroughTheDoorWithTheTolerance) {
  const EntityRecord ellipse = RecordBuilder("ELLIPSE")
                                   .text(8, "0")
                                   .point(10, {0, 0, 0})
                                   .point(11, {10, 0, 0})
                                   .real(40, 0.5)
                                   .real(41, 0)
                                   .real(42, 6.283185307179586)
                                   .record();
  TextLaterOutput fine, coarse;
  ASSERT_TRUE(offer(ellipse, fine));
  ASSERT_TRUE(offer(ellipse, coarse, 0.1));
  EXPECT_LT(test::read_polyline(coarse.drawing).vertices.size(),
            test::read_polyline(fine.drawing).vertices.size());
}

}  // namespace
}  // namespace travo
