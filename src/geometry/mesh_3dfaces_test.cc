// Tests of the 3DFACE written from the mesh vertex store.
#include "geometry/mesh_3dfaces.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/vertex_text.h"
#include "tests/stream_fixture.h"

namespace travo {
namespace {

// Puts vertices straight into the mesh store and checks the entity text that write_3dface makes
// from chosen indexes. Storing a vertex fills its numbers and its ready-made text together, as the
// writer prefers the text when it has one. The layer comes from aux_line, so each test sets that
// before the call.
class FaceTest : public test::StreamTest {
 protected:
  void store(int index, double x, double y, double z) {
    t().mesh_store.mesh_x[index] = x;
    t().mesh_store.mesh_y[index] = y;
    t().mesh_store.mesh_z[index] = z;
    make_vertex_text(t(), x, y, z, &t().mesh_store.mesh_text[index]);
  }
};

TEST_F(FaceTest, CornersComeFromTheStoreInTheOrderGiven) {
  // Vertex i is (i, 10 + i, 20 + i), so a value tells both its vertex and its axis.
  for (int i = 0; i < 4; ++i) store(i, i, 10 + i, 20 + i);
  t().aux_line.assign("SKIN\n");
  Line none;
  write_3dface(t(), 2, 0, 3, 1, none, none);
  EXPECT_EQ(
      "  0\r\n3DFACE\r\n  8\r\nSKIN\r\n"
      " 10\r\n2.0000\r\n 20\r\n12.0000\r\n 30\r\n22.0000\r\n"
      " 11\r\n0.0000\r\n 21\r\n10.0000\r\n 31\r\n20.0000\r\n"
      " 12\r\n3.0000\r\n 22\r\n13.0000\r\n 32\r\n23.0000\r\n"
      " 13\r\n1.0000\r\n 23\r\n11.0000\r\n 33\r\n21.0000\r\n",
      create_text());
}

TEST_F(FaceTest, LinetypeAndColourFollowTheLayerWhenGiven) {
  for (int i = 0; i < 4; ++i) store(i, 0, 0, 0);
  t().aux_line.assign("0\n");
  Line colour, linetype;
  colour.assign("5\n");
  linetype.assign("DASHED\n");
  write_3dface(t(), 0, 1, 2, 3, colour, linetype);
  // Position 0 makes this a prefix check.
  EXPECT_EQ(0u, create_text().find("  0\r\n3DFACE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n  62\r\n5\r\n 10\r\n"));
}

}  // namespace
}  // namespace travo
