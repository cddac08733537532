// Counts the entities of each type that dxflib reads from a DXF file.
//
// Usage: dxflib_count FILE
//
// Prints one line per entity type and scope, "<scope> <TYPE> <count>", in
// sorted order, where scope is "entities" for the ENTITIES section and
// "blocks" for block bodies. Two kinds of lines are printed:
//   - parsed: the entities that dxflib itself decoded through its creation
//     interface (LINE, POINT, CIRCLE, ...); these prove that dxflib
//     understood them, not just that it saw their names;
//   - raw: every group 0 name dxflib handed over while it was inside the
//     ENTITIES or BLOCKS section, including the types it cannot decode
//     (3DLINE, SHAPE, ...), BLOCK and ENDBLK excluded.
// dxflib reports success even for files it cannot make sense of, so the
// exit status only tells whether the file could be opened; the counts are
// what a caller must compare.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class Counter : public DL_CreationAdapter {
 public:
  // Counts of decoded entities, keyed by "<scope> <TYPE>".
  std::map<std::string, int> parsed;
  // Counts of group 0 names inside ENTITIES and BLOCKS, same keys.
  std::map<std::string, int> raw;

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    if (code == 0) {
      expect_section_name_ = value == "SECTION";
      if (value == "ENDSEC") section_.clear();
      if (value == "BLOCK") in_block_ = true;
      if (value == "ENDBLK") in_block_ = false;
      if (value == "SECTION" || value == "ENDSEC" || value == "EOF" || value == "BLOCK" || value == "ENDBLK")
        return;
      if (section_ == "ENTITIES" || section_ == "BLOCKS") ++raw[scope() + " " + value];
      return;
    }
    if (code == 2 && expect_section_name_) {
      section_ = value;
      expect_section_name_ = false;
    }
  }

  void addBlock(const DL_BlockData&) override { in_block_ = true; }
  void endBlock() override { in_block_ = false; }
  void addPoint(const DL_PointData&) override { count("POINT"); }
  void addLine(const DL_LineData&) override { count("LINE"); }
  void addArc(const DL_ArcData&) override { count("ARC"); }
  void addCircle(const DL_CircleData&) override { count("CIRCLE"); }
  void addPolyline(const DL_PolylineData&) override { count("POLYLINE"); }
  void addVertex(const DL_VertexData&) override { count("VERTEX"); }
  void addInsert(const DL_InsertData&) override { count("INSERT"); }
  void addTrace(const DL_TraceData&) override { count("TRACE"); }
  void add3dFace(const DL_3dFaceData&) override { count("3DFACE"); }
  void addSolid(const DL_SolidData&) override { count("SOLID"); }
  void addText(const DL_TextData&) override { count("TEXT"); }
  void addAttribute(const DL_AttributeData&) override { count("ATTRIB"); }
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { dimension(); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { dimension(); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { dimension(); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { dimension(); }
  void addDimAngular(const DL_DimensionData&, const DL_DimAngular2LData&) override { dimension(); }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { dimension(); }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { dimension(); }

 private:
  std::string scope() const { return section_ == "BLOCKS" || in_block_ ? "blocks" : "entities"; }
  void count(const char* type) { ++parsed[scope() + " " + type]; }
  void dimension() { count("DIMENSION"); }

  std::string section_;
  bool expect_section_name_ = false;
  bool in_block_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dxflib_count FILE\n");
    return 2;
  }
  Counter counter;
  DL_Dxf dxf;
  if (!dxf.in(argv[1], &counter)) {
    std::fprintf(stderr, "dxflib_count: cannot open %s\n", argv[1]);
    return 1;
  }
  for (const auto& [key, n] : counter.parsed) std::printf("parsed %s %d\n", key.c_str(), n);
  for (const auto& [key, n] : counter.raw) std::printf("raw %s %d\n", key.c_str(), n);
  return 0;
}
