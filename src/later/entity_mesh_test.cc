// Tests of MESH as 3DFACEs of its faces.
#include "later/entity_mesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "later/curve_test_reading.h"
#include "later/record_building.h"

namespace travo {
namespace {

using test::entity_point;
using test::ReadEntity;
using test::RecordBuilder;

// Feeds convert_mesh with MESH records built from vertex and face lists, then compares the 3DFACE
// corners read back from its output with the vertices that the indices name. mesh() lays out the
// groups, and converted() runs the conversion, expects it to succeed and parses the drawing text.
// The rejection test calls convert_mesh directly, because converted() counts a false return as a
// failure.
const std::vector<Point3> kCubeCorners{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                                       {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
const std::vector<std::vector<long>> kCubeFaces{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

// Group 93 counts list entries, not faces: each face adds its corners plus one for its own corner
// count, so the cube gives 6 * (4 + 1) = 30. The closing group 90 lies beyond that size and must
// not be read as another face.
EntityRecord mesh(const std::vector<Point3>& vertices, const std::vector<std::vector<long>>& faces) {
  RecordBuilder b("MESH");
  b.text(5, "A1").text(100, "AcDbEntity").text(8, "SOLIDS").text(62, "4").text(100, "AcDbSubDMesh");
  b.integer(71, 2).integer(72, 0).integer(91, 2).integer(92, static_cast<long>(vertices.size()));
  for (const Point3& v : vertices) b.point(10, v);
  long size = 0;
  for (const auto& face : faces) size += static_cast<long>(face.size()) + 1;
  b.integer(93, size);
  for (const auto& face : faces) {
    b.integer(90, static_cast<long>(face.size()));
    for (long index : face) b.integer(90, index);
  }
  b.integer(94, 0).integer(95, 0).integer(90, 0);
  return b.record();
}

std::vector<ReadEntity> converted(const EntityRecord& record) {
  MeshWork work;
  TextLaterOutput out;
  EXPECT_TRUE(convert_mesh(record, work, out));
  return test::read_entities(out.drawing);
}

TEST(MeshTest, CubeBecomesOne3dfacePerFace) {
  const std::vector<ReadEntity> faces = converted(mesh(kCubeCorners, kCubeFaces));
  ASSERT_EQ(faces.size(), kCubeFaces.size());
  for (std::size_t f = 0; f < faces.size(); ++f) {
    EXPECT_EQ(faces[f].front().second, "3DFACE");
    EXPECT_EQ(test::group_value(faces[f], 8), "SOLIDS");
    EXPECT_EQ(test::group_value(faces[f], 62), "4");
    // Corner n of a 3DFACE has its X in group 10 + n, so this also checks that the order of the
    // corners is kept.
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(distance(entity_point(faces[f], 10 + corner), kCubeCorners[kCubeFaces[f][corner]]), 0)
          << "face " << f << " corner " << corner;
    }
  }
}

TEST(MeshTest, TrianglesRepeatTheirThirdCornerAndBiggerFacesAreFanned) {
  const std::vector<Point3> pentagon{{0, 0, 1}, {4, 0, 1}, {5, 3, 1}, {2, 5, 1}, {-1, 3, 1}};
  const std::vector<ReadEntity> faces = converted(mesh(pentagon, {{0, 1, 2}, {0, 1, 2, 3, 4}}));
  ASSERT_EQ(faces.size(), 4u);
  // Indices into pentagon, one row per 3DFACE. The triangle gives the first row; the five corners
  // give 5 - 2 = 3 fan triangles, all starting at corner 0.
  const long expected[4][4] = {{0, 1, 2, 2}, {0, 1, 2, 2}, {0, 2, 3, 3}, {0, 3, 4, 4}};
  for (int f = 0; f < 4; ++f) {
    for (int corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(distance(entity_point(faces[f], 10 + corner), pentagon[expected[f][corner]]), 0);
    }
  }
}

TEST(MeshTest, MeshesWhoseListsDoNotFitAreLeftToTheWalk) {
  // The cube's indices run from 0 to 7, so 8 is just past the end. The last two records end early:
  // one promises two vertices and has one, the other promises four list entries and has one.
  const EntityRecord records[] = {
      mesh(kCubeCorners, {{0, 1, 8}}),      // a vertex it does not have
      mesh(kCubeCorners, {{0, 1}}),         // a face of two corners
      mesh(kCubeCorners, {{0, 1, -1, 2}}),  // a negative index
      RecordBuilder("MESH").integer(92, 2).point(10, {0, 0, 0}).integer(93, 0).record(),
      RecordBuilder("MESH").integer(92, 1).point(10, {0, 0, 0}).integer(93, 4).integer(90, 3).record(),
  };
  for (const EntityRecord& record : records) {
    MeshWork work;
    TextLaterOutput out;
    EXPECT_FALSE(convert_mesh(record, work, out));
    EXPECT_EQ(out.drawing, "");
  }
}

}  // namespace
}  // namespace travo
