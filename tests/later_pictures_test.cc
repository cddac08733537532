// Whole translations of a later drawing whose curves, leaders, meshes and
// tables are redrawn with Release 9 entities, and whose entities without a
// picture go to the non-compatible file; the chord tolerance of /T.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// An R2000 drawing: a block *T1 for its table, then an ellipse, a spline
// through fit points, a leader, a one-face mesh, the table, an XLINE and a
// RAY.
const char kDrawing[] =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$DIMASZ\n 40\n0.5\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n"
    "  0\nBLOCK\n  5\n30\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin\n  2\n*T1\n 70\n1\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n*T1\n  1\n\n"
    "  0\nLINE\n  5\n31\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n4.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nENDBLK\n  5\n32\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nELLIPSE\n  5\n40\n100\nAcDbEntity\n  8\nCurves\n100\nAcDbEllipse\n"
    " 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n20.0\n 21\n0.0\n 31\n0.0\n"
    "210\n0.0\n220\n0.0\n230\n1.0\n 40\n0.5\n 41\n0.0\n 42\n6.283185307179586\n"
    "  0\nSPLINE\n  5\n41\n100\nAcDbEntity\n  8\nCurves\n100\nAcDbSpline\n"
    "210\n0.0\n220\n0.0\n230\n1.0\n 70\n8\n 71\n3\n 72\n0\n 73\n0\n 74\n4\n 44\n1e-10\n"
    " 11\n0.0\n 21\n0.0\n 31\n0.0\n 11\n10.0\n 21\n5.0\n 31\n0.0\n"
    " 11\n20.0\n 21\n-5.0\n 31\n0.0\n 11\n30.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nLEADER\n  5\n42\n100\nAcDbEntity\n  8\nNotes\n100\nAcDbLeader\n  3\nStandard\n"
    " 71\n1\n 72\n0\n 73\n3\n 76\n2\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 10\n5.0\n 20\n5.0\n 30\n0.0\n"
    "  0\nMESH\n  5\n43\n100\nAcDbEntity\n  8\n0\n100\nAcDbSubDMesh\n 71\n2\n 72\n0\n 91\n0\n"
    " 92\n3\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 10\n1.0\n 20\n0.0\n 30\n0.0\n 10\n0.0\n 20\n1.0\n 30\n1.0\n"
    " 93\n4\n 90\n3\n 90\n0\n 90\n1\n 90\n2\n 94\n0\n 95\n0\n 90\n0\n"
    "  0\nACAD_TABLE\n  5\n44\n100\nAcDbEntity\n  8\n0\n100\nAcDbBlockReference\n  2\n*T1\n"
    " 10\n7.0\n 20\n8.0\n 30\n0.0\n100\nAcDbTable\n280\n0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nXLINE\n  5\n45\n100\nAcDbEntity\n  8\n0\n100\nAcDbXline\n"
    " 10\n1.0\n 20\n1.0\n 30\n0.0\n 11\n1.0\n 21\n0.0\n 31\n0.0\n"
    "  0\nRAY\n  5\n46\n100\nAcDbEntity\n  8\n0\n100\nAcDbRay\n"
    " 10\n1.0\n 20\n1.0\n 30\n0.0\n 11\n0.0\n 21\n1.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// The names of the entities of the ENTITIES section of a DXF text.
std::vector<std::string> entity_names(const std::string& text) {
  std::vector<std::string> names;
  const std::size_t start = text.find("ENTITIES\n");
  if (start == std::string::npos) return names;
  std::size_t at = start;
  for (;;) {
    at = text.find("\n  0\n", at);
    if (at == std::string::npos) break;
    at += 5;
    const std::size_t end = text.find('\n', at);
    const std::string name = text.substr(at, end - at);
    if (name == "ENDSEC") break;
    names.push_back(name);
  }
  return names;
}

long count(const std::vector<std::string>& names, const std::string& name) {
  long n = 0;
  for (const std::string& each : names) n += each == name;
  return n;
}

TEST(LaterPicturesTest, CurvesLeadersMeshesAndTablesAreRedrawn) {
  for (const std::vector<std::string>& switches : {std::vector<std::string>{}, {"/V26"}}) {
    const RunResult r = translate_text(kDrawing, switches);
    ASSERT_EQ(r.status, 0) << r.console;
    const std::vector<std::string> names = entity_names(r.create);
    EXPECT_EQ(count(names, "POLYLINE"), 2);  // the ellipse and the spline
    EXPECT_EQ(count(names, "SEQEND"), 2);
    EXPECT_GT(count(names, "VERTEX"), 20);
    EXPECT_EQ(count(names, "LINE"), 1);    // the leader's line
    EXPECT_EQ(count(names, "SOLID"), 1);   // its arrowhead
    EXPECT_EQ(count(names, "3DFACE"), 1);  // the mesh's face
    EXPECT_EQ(count(names, "INSERT"), 1);  // the table
    // The block *T1 is renamed *U1 in the BLOCKS section; the table's
    // INSERT takes the new name.
    EXPECT_NE(r.create.find("BLOCK\n  8\n0\n  2\n*U1\n"), std::string::npos);
    EXPECT_NE(r.create.find("INSERT\n  8\n0\n  2\n*U1\n 10\n7\n 20\n8\n"), std::string::npos);
    for (const char* gone : {"ELLIPSE", "SPLINE", "LEADER", "MESH", "ACAD_TABLE", "XLINE", "RAY"}) {
      EXPECT_EQ(count(names, gone), 0) << gone;
    }
    EXPECT_NE(r.noncompatible.find("  0\nXLINE\n  5\n45\n"), std::string::npos);
    EXPECT_NE(r.noncompatible.find("  0\nRAY\n  5\n46\n"), std::string::npos);
    EXPECT_EQ(r.noncompatible.find("ELLIPSE"), std::string::npos);
  }
}

TEST(LaterPicturesTest, ArrowheadTakesTheHeadersSize) {
  const RunResult r = translate_text(kDrawing);
  const std::size_t solid = r.create.find("SOLID\n");
  ASSERT_NE(solid, std::string::npos);
  // Tip at the origin, base 0.5 back along the leader towards (5, 5).
  const std::size_t base = r.create.find(" 11\n", solid);
  ASSERT_NE(base, std::string::npos);
  const double x = std::stod(r.create.substr(base + 4));
  EXPECT_NEAR(x, 0.5 / std::sqrt(2.0) + 0.5 / 6 / std::sqrt(2.0), 1e-4);
}

TEST(LaterPicturesTest, ChordToleranceSwitchSetsTheVertexCount) {
  const RunResult fine = translate_text(kDrawing);
  const RunResult coarse = translate_text(kDrawing, {"/T:0.5"});
  ASSERT_EQ(coarse.status, 0);
  EXPECT_LT(count(entity_names(coarse.create), "VERTEX"), count(entity_names(fine.create), "VERTEX"));
  EXPECT_EQ(count(entity_names(coarse.create), "POLYLINE"), 2);
}

}  // namespace
}  // namespace travo::test
