// Tests of the door through which the walk offers entities to the
// conversions: sequences held across entities, and whole public drawings
// fed entity by entity, checked against what ezdxf reads in them.
#include "later/entity_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "later/later_test_support.h"

namespace travo {
namespace {

using test::group_real;
using test::group_text;
using test::make_record;
using test::read_entities;

// Offers each of `entities` as the walk does, then ends the run; returns
// what the conversions wrote and which entities they left to the walk.
struct Offered {
  TextLaterOutput out;
  std::vector<std::string> left;
};

Offered offer(const std::vector<EntityRecord>& entities) {
  Offered offered;
  LaterEntityState state;
  for (const EntityRecord& entity : entities) {
    LaterEntityContext context;
    context.release = 1015;
    context.as_read = &entity;
    if (!convert_later_entity(entity, context, state, offered.out)) offered.left.emplace_back(entity.name());
  }
  end_later_entities({}, state, offered.out);
  return offered;
}

TEST(EntityConversionsTest, SequencesEndWhereTheirSeqendComes) {
  const Offered offered = offer({
      make_record({{0, "POLYLINE"}, {8, "M"}, {70, "64"}}),
      make_record({{0, "VERTEX"}, {10, "1"}, {20, "2"}, {30, "3"}, {70, "192"}}),
      make_record({{0, "VERTEX"}, {70, "128"}, {71, "1"}, {72, "1"}, {73, "1"}}),
      make_record({{0, "SEQEND"}}),
      // The vertices of a polyline that no conversion takes go to the walk.
      make_record({{0, "POLYLINE"}, {70, "1"}}),
      make_record({{0, "VERTEX"}, {10, "1"}}),
      make_record({{0, "SEQEND"}}),
      make_record({{0, "INSERT"}, {66, "1"}, {2, "B"}, {210, "1"}, {220, "0"}, {230, "0"}}),
      make_record({{0, "ATTRIB"}, {1, "V"}}),
      make_record({{0, "SEQEND"}}),
      make_record({{0, "POLYLINE"}, {8, "P"}, {230, "-1"}}),
      make_record({{0, "VERTEX"}, {10, "1"}}),
      make_record({{0, "SEQEND"}, {8, "P"}}),
      make_record({{0, "CIRCLE"}, {10, "2"}, {40, "1"}, {230, "-1"}}),
      make_record({{0, "LINE"}, {10, "2"}}),
  });
  EXPECT_EQ((std::vector<std::string>{"POLYLINE", "VERTEX", "SEQEND", "LINE"}), offered.left);
  EXPECT_EQ(group_text({{0, "3DFACE"}, {8, "M"},  {10, "1"},       {20, "2"},  {30, "3"},     {11, "1"},
                        {21, "2"},     {31, "3"}, {12, "1"},       {22, "2"},  {32, "3"},     {13, "1"},
                        {23, "2"},     {33, "3"}, {0, "POLYLINE"}, {8, "P"},   {0, "VERTEX"}, {10, "-1"},
                        {0, "SEQEND"}, {8, "P"},  {0, "CIRCLE"},   {10, "-2"}, {40, "1"}}),
            offered.out.drawing);
  EXPECT_EQ(group_text({{0, "INSERT"},
                        {66, "1"},
                        {2, "B"},
                        {210, "1"},
                        {220, "0"},
                        {230, "0"},
                        {0, "ATTRIB"},
                        {1, "V"},
                        {0, "SEQEND"}}),
            offered.out.diverted);
}

TEST(EntityConversionsTest, AnEntityOtherThanAVertexEndsAMeshAndIsItselfConverted) {
  const Offered offered = offer({
      make_record({{0, "POLYLINE"}, {8, "P"}, {70, "1"}, {230, "-1"}}),
      make_record({{0, "VERTEX"}, {10, "1"}}),
      make_record({{0, "CIRCLE"}, {10, "2"}, {40, "1"}, {230, "-1"}}),
      make_record({{0, "POLYLINE"}, {70, "64"}}),
      make_record({{0, "VERTEX"}, {70, "192"}}),
  });
  EXPECT_TRUE(offered.left.empty());
  EXPECT_EQ(group_text({{0, "POLYLINE"},
                        {8, "P"},
                        {70, "1"},
                        {0, "VERTEX"},
                        {10, "-1"},
                        {0, "SEQEND"},
                        {8, "P"},
                        {0, "CIRCLE"},
                        {10, "-2"},
                        {40, "1"}}),
            offered.out.drawing);
}

// The entities of the ENTITIES and BLOCKS sections of an ASCII drawing, in
// order, BLOCK and ENDBLK left out; empty when the drawing is not there.
std::vector<EntityRecord> drawing_entities(const std::string& name) {
  std::ifstream in(std::filesystem::path(TRAVO_CORPUS_DIR) / name);
  std::vector<EntityRecord> entities;
  std::string code, value, section;
  bool naming_section = false, wanted = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int number = std::stoi(code);
    if (naming_section && number == 2) section = value;
    naming_section = number == 0 && value == "SECTION";
    if (number == 0) {
      const bool frame =
          value == "SECTION" || value == "ENDSEC" || value == "BLOCK" || value == "ENDBLK" || value == "EOF";
      wanted = !frame && (section == "ENTITIES" || section == "BLOCKS");
      if (wanted) entities.emplace_back();
    }
    if (wanted) entities.back().add(number, value);
  }
  return entities;
}

struct FaceSums {
  std::size_t faces = 0;
  double x = 0, y = 0, z = 0;
};

FaceSums face_sums(const std::string& drawing) {
  FaceSums sums;
  for (const auto& entity : read_entities(drawing)) {
    EXPECT_EQ("3DFACE", entity[0].second);
    ++sums.faces;
    for (int corner = 0; corner < 4; ++corner) {
      sums.x += group_real(entity, 10 + corner, NAN);
      sums.y += group_real(entity, 20 + corner, NAN);
      sums.z += group_real(entity, 30 + corner, NAN);
    }
  }
  return sums;
}

TEST(EntityConversionsTest, PolyfaceMeshesOfPublicDrawings) {
  // ezdxf's Polyline.faces() of each mesh, a three-sided face with its
  // third corner repeated: the count of faces and the sums of the corners.
  struct Case {
    const char* drawing;
    FaceSums expected;
  };
  const Case cases[] = {
      {"r12_libdxf_blender_monkey.dxf", {500, 0.09375, 122.890625, 632.4375}},
      {"noheader_assimp_wuson_polyface.dxf",
       {3732, 0.27291199998337207, 11242.224050999726, -6791.603901000033}},
  };
  for (const Case& c : cases) {
    const std::vector<EntityRecord> entities = drawing_entities(c.drawing);
    if (entities.empty()) GTEST_SKIP() << "no corpus";
    const Offered offered = offer(entities);
    const FaceSums sums = face_sums(offered.out.drawing);
    EXPECT_EQ(c.expected.faces, sums.faces) << c.drawing;
    EXPECT_NEAR(c.expected.x, sums.x, 1e-9) << c.drawing;
    EXPECT_NEAR(c.expected.y, sums.y, 1e-9) << c.drawing;
    EXPECT_NEAR(c.expected.z, sums.z, 1e-9) << c.drawing;
    EXPECT_EQ("", offered.out.diverted) << c.drawing;
    for (const std::string& left : offered.left) EXPECT_NE("VERTEX", left) << c.drawing;
  }
}

// Whether a polyline (POLYLINE, VERTEX..., SEQEND) has a width anywhere.
bool is_wide(const std::vector<EntityRecord>& polyline) {
  for (const EntityRecord& e : polyline) {
    if (e.real(40, 0) != 0 || e.real(41, 0) != 0) return true;
  }
  return false;
}

double chain_length(const std::string& drawing) {
  double length = 0;
  for (const auto& line : read_entities(drawing)) {
    EXPECT_EQ("3DLINE", line[0].second);
    length += std::hypot(group_real(line, 11, NAN) - group_real(line, 10, NAN),
                         group_real(line, 21, NAN) - group_real(line, 20, NAN),
                         group_real(line, 31, NAN) - group_real(line, 30, NAN));
  }
  return length;
}

TEST(EntityConversionsTest, TiltedPolylinesOfAPublicDrawingKeepTheirLength) {
  const std::vector<EntityRecord> entities = drawing_entities("r12_ezdxf_poli_all.dxf");
  if (entities.empty()) GTEST_SKIP() << "no corpus";
  std::vector<EntityRecord> narrow, wide, polyline, others;
  for (const EntityRecord& e : entities) {
    if (e.name() != "POLYLINE" && polyline.empty()) {
      others.push_back(e);
      continue;
    }
    polyline.push_back(e);
    if (e.name() != "SEQEND") continue;
    std::vector<EntityRecord>& into = is_wide(polyline) ? wide : narrow;
    into.insert(into.end(), polyline.begin(), polyline.end());
    polyline.clear();
  }
  ASSERT_EQ(14u * 2, std::count_if(narrow.begin(), narrow.end(), [](const EntityRecord& e) {
              return e.name() == "POLYLINE" || e.name() == "SEQEND";
            }));
  // The polylines without width become 3DLINEs, the wide ones the 3DFACEs
  // of their bands; only the drawing's own 3DFACE is left.
  const Offered narrow_lines = offer(narrow), wide_lines = offer(wide);
  EXPECT_TRUE(narrow_lines.left.empty());
  EXPECT_TRUE(wide_lines.left.empty());
  EXPECT_EQ(std::vector<std::string>{"3DFACE"}, offer(others).left);
  EXPECT_EQ("", narrow_lines.out.diverted + wide_lines.out.diverted);
  const auto wide_faces = read_entities(wide_lines.out.drawing);
  EXPECT_FALSE(wide_faces.empty());
  for (const auto& face : wide_faces) EXPECT_EQ("3DFACE", face[0].second);
  // The length of the 14 polylines without width from ezdxf
  // (Polyline.virtual_entities: lines and arcs). Chords run inside their
  // arcs, shorter by less than 1e-4 of their length at the default
  // tolerance.
  const double ezdxf_length = 34.54787450062554;
  const double length = chain_length(narrow_lines.out.drawing);
  EXPECT_LT(length, ezdxf_length);
  EXPECT_GT(length, ezdxf_length * (1 - 1e-4));
}

}  // namespace
}  // namespace travo
