// Writes a large drawing of Release 2000, ASCII or binary, for timing the translator on later releases.
#include "later_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "random.h"

namespace bench {
namespace {

// Turns angles drawn in degrees into the radians that the ELLIPSE groups carry.
constexpr double PI = 3.14159265358979323846;

// Layers with names that Release 9 cannot hold: lower case, a blank and a
// letter of code page 1252 ("Façade").
constexpr const char* LAYERS[] = {"0",
                                  "Walls",
                                  "Doors",
                                  "Windows",
                                  "Furniture",
                                  "Text",
                                  "Dimensions",
                                  "Hatch",
                                  "Site plan",
                                  "Fa\xe7"
                                  "ade",
                                  "Roof",
                                  "Terrain",
                                  "Electrical",
                                  "Plumbing",
                                  "Details"};
// Taken from the array, so a new layer reaches the LAYER table, its entry count and any_layer()
// without further change.
constexpr int LAYER_COUNT = sizeof LAYERS / sizeof LAYERS[0];
constexpr const char* LINETYPES[] = {"Continuous", "Dashed"};

// Blocks that INSERT entities refer to.
constexpr const char* BLOCK_NAMES[] = {"Door", "Window", "Chair", "Table", "Tree", "North arrow"};
// Also the length of block_records_: the name and the record handle of a block share one index.
constexpr int BLOCK_COUNT = sizeof BLOCK_NAMES / sizeof BLOCK_NAMES[0];

// Texts with inline MTEXT formatting, such as \P for a new paragraph and \S for a stacked
// fraction. The backslashes are doubled for C++ and come out single.
constexpr const char* MTEXTS[] = {
    "\\A1;{\\fArial|b1|i0|c0|p34;Kitchen}\\P12.5 m\\U+00B2",
    "Existing wall\\Pto be removed",
    "{\\H1.5x;NOTE:} see detail \\S1/2;",
    "Level +3.250\\P{\\C1;fire door}\\PEI 30",
    "The contractor shall verify all dimensions on site before the start of the works",
    "%%c 12 holes, %%p0.1",
};
// text() draws an index below a literal 4, so that number has to follow the length of this list.
constexpr const char* TEXTS[] = {"KITCHEN", "Section A-A", "SCALE 1:50", "EL. +3.250"};

// HEADER variables, "$NAME" then "code=value" groups, separated by '|'.
constexpr const char* HEADER_VARIABLES[] = {
    "$ACADVER|1=AC1015",
    "$ACADMAINTVER|70=6",
    "$DWGCODEPAGE|3=ANSI_1252",
    "$INSBASE|10=0.0|20=0.0|30=0.0",
    "$EXTMIN|10=0.0|20=0.0|30=0.0",
    "$EXTMAX|10=10000.0|20=10000.0|30=0.0",
    "$LIMMIN|10=0.0|20=0.0",
    "$LIMMAX|10=10000.0|20=10000.0",
    "$LTSCALE|40=1.0",
    "$TEXTSIZE|40=2.5",
    "$TEXTSTYLE|7=Standard",
    "$CLAYER|8=0",
    "$CELTYPE|6=ByLayer",
    "$CECOLOR|62=256",
    "$CELWEIGHT|370=-1",
    "$DIMSCALE|40=1.0",
    "$DIMSTYLE|2=Standard",
    "$LUNITS|70=2",
    "$LUPREC|70=4",
    "$TDCREATE|40=2451544.5",
    "$INSUNITS|70=6",
    "$MEASUREMENT|70=1",
    "$LWDISPLAY|290=0",
    "$PSTYLEMODE|290=1",
    "$HANDSEED|5=",  // filled in with the first free handle
};

// Entity kinds, with their share in thousandths for each mix.
enum class Kind {
  flat_line,
  sloped_line,
  point,
  circle,
  arc,
  text,
  solid,
  insert,
  face,
  // The two polylines and the mesh come out as a POLYLINE, its VERTEX entities and a SEQEND, so
  // one pick of these kinds writes many entities.
  polyline_2d,
  polyline_3d,
  mesh,
  lwpolyline,
  ellipse,
  spline,
  mtext,
};
// One row of a mix. The share counts picks, not bytes or entities written.
struct Share {
  Kind kind;
  int thousandths;
};
// The shares of a mix must add up to 1000, the range of the roll in pick(). If they fall short,
// the rest goes to flat lines; if they exceed it, the last rows lose their share.
constexpr Share PLAIN_MIX[] = {
    {Kind::flat_line, 280}, {Kind::sloped_line, 100}, {Kind::point, 40},       {Kind::circle, 80},
    {Kind::arc, 80},        {Kind::text, 70},         {Kind::solid, 20},       {Kind::insert, 50},
    {Kind::face, 70},       {Kind::polyline_2d, 150}, {Kind::polyline_3d, 40}, {Kind::mesh, 20},
};
constexpr Share CURVES_MIX[] = {
    {Kind::lwpolyline, 350}, {Kind::ellipse, 200}, {Kind::spline, 150}, {Kind::mtext, 200},
    {Kind::flat_line, 50},   {Kind::circle, 20},   {Kind::arc, 20},     {Kind::text, 10},
};

// Handles are written as upper-case hex without prefix or leading zeros: 31 gives "1F". The buffer
// has room for the 16 digits of the largest value and the NUL.
std::string hex(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

// Writes the whole drawing in one pass, straight to the sink. Handles come from one rising
// counter, and those that are referred to before their object is written are reserved first.
// owner_ tells begin() which block record the current entity belongs to, and counts_ gathers the
// totals as entities go out. Random choices come from the one generator in random_, so adding,
// removing or moving a draw changes what follows it.
class LaterWriter {
 public:
  LaterWriter(GroupSink& sink, Mix mix, std::uint64_t seed) : sink_(sink), mix_(mix), random_(seed) {}

  // The order matters beyond the file format: the reserved handles must exist before tables() and
  // blocks() write them, and blocks() leaves owner_ at model space, which entities() relies on.
  // `size` is a target for the encoded bytes, not an exact length.
  void write(std::uint64_t size) {
    allocate_handles();
    section("HEADER", [&] { header(size); });
    section("CLASSES", [] {});
    section("TABLES", [&] { tables(); });
    section("BLOCKS", [&] { blocks(); });
    section("ENTITIES", [&] { entities(size); });
    section("OBJECTS", [&] { objects(); });
    sink_.string(0, "EOF");
  }

  // Refers to a member, so it must be copied if it is to outlive the writer.
  const std::map<std::string, std::uint64_t>& counts() const { return counts_; }

 private:
  // Runs the body between the opening and closing groups, so a section cannot be left without its
  // ENDSEC.
  template <typename Body>
  void section(const char* name, Body body) {
    sink_.string(0, "SECTION");
    sink_.string(2, name);
    body();
    sink_.string(0, "ENDSEC");
  }

  // The handles that other groups point to, given before anything is written.
  void allocate_handles() {
    root_dictionary_ = take_handle();
    group_dictionary_ = take_handle();
    model_space_ = take_handle();
    paper_space_ = take_handle();
    // With the counter starting at 0x10, the four handles above are 10 to 13 in hex and the six
    // block records 14 to 19, in the order of BLOCK_NAMES.
    for (std::uint64_t& record : block_records_) record = take_handle();
  }

  // Handles rise by one and never repeat. Zero is never given out, which lets entry() and begin()
  // use it for "no handle passed".
  std::uint64_t take_handle() { return next_handle_++; }

  // Writes "code=value|code=value..." groups, each value typed by its code.
  void groups(std::string_view list) {
    while (!list.empty()) {
      std::size_t bar = list.find('|');
      // For the last group find() gives npos, and substr() then takes all that is left; the next
      // line empties the list and ends the loop. A value therefore cannot contain '|'.
      std::string_view group = list.substr(0, bar);
      list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
      std::size_t equals = group.find('=');
      // atoi needs a closing NUL, which a piece of a string_view lacks, so the digits are copied
      // first.
      int code = std::atoi(std::string(group.substr(0, equals)).c_str());
      // The value may be empty: "3=" writes code 3 with an empty string. Each group needs its '=',
      // since the split relies on it.
      std::string value(group.substr(equals + 1));
      // The code alone picks the call, so "40=1.0" goes out as a real and "370=-1" as an integer.
      // In binary this choice also sets the bytes written.
      switch (later_value_type(code)) {
        case ValueType::real: sink_.real(code, std::strtod(value.c_str(), nullptr)); break;
        case ValueType::integer: sink_.integer(code, std::atoi(value.c_str())); break;
        case ValueType::string: sink_.string(code, value); break;
      }
    }
  }

  // The header goes out before the entities, so the first free handle is not known yet and a bound
  // worked out from the size stands in for it. A size of 1,600,000 gives 100,000 + 256, written as
  // 188A0. The added 0x100 covers the handles taken for tables and blocks whatever the size.
  void header(std::uint64_t size) {
    // Every entity takes more than 16 bytes, so no handle reaches this seed.
    std::string seed = hex(size / 16 + 0x100);
    for (std::string_view variable : HEADER_VARIABLES) {
      std::size_t bar = variable.find('|');
      sink_.string(9, variable.substr(0, bar));
      // This variable has no usable value in the list, so it takes the computed seed instead of
      // passing through groups().
      if (variable.substr(0, bar) == "$HANDSEED") {
        sink_.string(5, seed);
      } else {
        groups(variable.substr(bar + 1));
      }
    }
  }

  // TABLES -------------------------------------------------------------------

  template <typename Entries>
  void table(const char* name, int count, Entries entries) {
    // The table's handle is taken before its entries run, because each entry names the table as
    // its owner through the argument passed to `entries`.
    std::uint64_t handle = take_handle();
    sink_.string(0, "TABLE");
    sink_.string(2, name);
    sink_.string(5, hex(handle));
    sink_.string(330, "0");
    sink_.string(100, "AcDbSymbolTable");
    // The count comes from the caller and is not checked against what `entries` writes, so both
    // have to change together.
    sink_.integer(70, count);
    entries(handle);
    sink_.string(0, "ENDTAB");
  }

  // The groups every table entry starts with.
  void entry(const char* type, const char* subclass, std::uint64_t table, std::string_view name,
             std::uint64_t handle = 0) {
    sink_.string(0, type);
    // Block records pass the handle reserved for them; the other entries leave it at 0 and get the
    // next free one.
    sink_.string(5, hex(handle != 0 ? handle : take_handle()));
    sink_.string(330, hex(table));
    sink_.string(100, "AcDbSymbolTableRecord");
    sink_.string(100, subclass);
    sink_.string(2, name);
    sink_.integer(70, 0);
  }

  void tables() {
    table("VPORT", 1, [&](std::uint64_t t) {
      entry("VPORT", "AcDbViewportTableRecord", t, "*Active");
      groups(
          "10=0.0|20=0.0|11=1.0|21=1.0|12=5000.0|22=5000.0|13=0.0|23=0.0|14=10.0|24=10.0|"
          "15=10.0|25=10.0|16=0.0|26=0.0|36=1.0|17=0.0|27=0.0|37=0.0|40=10000.0|41=1.34|"
          "42=50.0|43=0.0|44=0.0|50=0.0|51=0.0|71=0|72=100|73=1|74=3|75=0|76=0|77=0|78=0");
    });
    // Four entries: three from the loop and "Dashed" after it.
    table("LTYPE", 4, [&](std::uint64_t t) {
      for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
        entry("LTYPE", "AcDbLinetypeTableRecord", t, name);
        groups(std::string_view(name) == "Continuous" ? "3=Solid line|72=65|73=0|40=0.0"
                                                      : "3=|72=65|73=0|40=0.0");
      }
      entry("LTYPE", "AcDbLinetypeTableRecord", t, "Dashed");
      // The pattern has two elements, a dash of 0.5 and a gap of 0.25 written as a negative
      // length; group 40 holds their sum, 0.75.
      groups("3=__ __ __ __|72=65|73=2|40=0.75|49=0.5|74=0|49=-0.25|74=0");
    });
    table("LAYER", LAYER_COUNT, [&](std::uint64_t t) {
      for (int i = 0; i < LAYER_COUNT; ++i) {
        entry("LAYER", "AcDbLayerTableRecord", t, LAYERS[i]);
        // Colours run from 1 to 7 and start again, so the eighth layer has colour 1 like the
        // first.
        sink_.integer(62, i % 7 + 1);
        // Even indexes get Continuous and odd ones Dashed. Both names need an entry in the LTYPE
        // table above.
        sink_.string(6, LINETYPES[i % 2]);
        sink_.integer(370, -3);
      }
    });
    table("STYLE", 1, [&](std::uint64_t t) {
      entry("STYLE", "AcDbTextStyleTableRecord", t, "Standard");
      groups("40=0.0|41=1.0|50=0.0|71=0|42=2.5|3=txt|4=");
    });
    // A table without entries still takes a handle and writes its TABLE and ENDTAB.
    table("VIEW", 0, [](std::uint64_t) {});
    table("UCS", 0, [](std::uint64_t) {});
    table("APPID", 1, [&](std::uint64_t t) { entry("APPID", "AcDbRegAppTableRecord", t, "ACAD"); });
    dimension_styles();
    block_records();
  }

  // Written out by hand because it does not fit table() and entry(): an extra subclass marker
  // stands between the count and the record, and the record carries its handle under code 105
  // instead of 5.
  void dimension_styles() {
    std::uint64_t handle = take_handle();
    sink_.string(0, "TABLE");
    sink_.string(2, "DIMSTYLE");
    sink_.string(5, hex(handle));
    sink_.string(330, "0");
    sink_.string(100, "AcDbSymbolTable");
    sink_.integer(70, 1);
    sink_.string(100, "AcDbDimStyleTable");
    sink_.string(0, "DIMSTYLE");
    sink_.string(105, hex(take_handle()));
    sink_.string(330, hex(handle));
    sink_.string(100, "AcDbSymbolTableRecord");
    sink_.string(100, "AcDbDimStyleTableRecord");
    sink_.string(2, "Standard");
    sink_.integer(70, 0);
    groups("40=1.0|41=2.5|42=0.625|43=3.75|44=1.25|140=2.5|141=2.5|147=0.625|77=1|271=2");
    sink_.string(0, "ENDTAB");
  }

  void block_records() {
    // Two layout blocks and the six of BLOCK_NAMES make 8 records. They use the reserved handles,
    // which the BLOCKS section and the entities later name as owner.
    table("BLOCK_RECORD", 2 + BLOCK_COUNT, [&](std::uint64_t t) {
      entry("BLOCK_RECORD", "AcDbBlockTableRecord", t, "*Model_Space", model_space_);
      entry("BLOCK_RECORD", "AcDbBlockTableRecord", t, "*Paper_Space", paper_space_);
      for (int i = 0; i < BLOCK_COUNT; ++i) {
        entry("BLOCK_RECORD", "AcDbBlockTableRecord", t, BLOCK_NAMES[i], block_records_[i]);
      }
    });
  }

  // BLOCKS -------------------------------------------------------------------

  void blocks() {
    empty_block("*Model_Space", model_space_, false);
    empty_block("*Paper_Space", paper_space_, true);
    for (int i = 0; i < BLOCK_COUNT; ++i) {
      // Set before the body is written, so that begin() names this block's record as the owner of
      // its entities.
      owner_ = block_records_[i];
      block_begin(BLOCK_NAMES[i], owner_, false);
      // Counted here because block_begin() does not count. The two empty layout blocks therefore
      // stay out of the totals.
      count("BLOCK");
      int body = random_.between(4, 20);
      // About half the body is level lines and the rest comes from block_kind(). Neither gives an
      // insert, so blocks never refer to each other or to themselves.
      for (int n = 0; n < body; ++n) entity(random_.percent(50) ? Kind::flat_line : block_kind());
      block_end(owner_, false);
      count("ENDBLK");
    }
    // From here on entities belong to model space. Without this the ENTITIES section would name
    // the last block as owner.
    owner_ = model_space_;
  }

  // Keeps block bodies in line with the mix: curves get light polylines and ellipses, the plain
  // mix circles and arcs.
  Kind block_kind() {
    if (mix_ == Mix::curves) return random_.percent(50) ? Kind::lwpolyline : Kind::ellipse;
    return random_.percent(50) ? Kind::circle : Kind::arc;
  }

  void empty_block(const char* name, std::uint64_t record, bool paper) {
    block_begin(name, record, paper);
    block_end(record, paper);
  }

  // Does not go through begin(), so it draws no random property and adds nothing to the counts.
  // The block name is written twice, under codes 2 and 3.
  void block_begin(const char* name, std::uint64_t record, bool paper) {
    sink_.string(0, "BLOCK");
    sink_.string(5, hex(take_handle()));
    sink_.string(330, hex(record));
    sink_.string(100, "AcDbEntity");
    if (paper) sink_.integer(67, 1);
    sink_.string(8, "0");
    sink_.string(100, "AcDbBlockBegin");
    sink_.string(2, name);
    sink_.integer(70, 0);
    sink_.point(10, 0.0, 0.0, 0.0);
    sink_.string(3, name);
    sink_.string(1, "");
  }

  // Must get the same record and paper flag as the block_begin() before it. The ENDBLK has a
  // handle of its own.
  void block_end(std::uint64_t record, bool paper) {
    sink_.string(0, "ENDBLK");
    sink_.string(5, hex(take_handle()));
    sink_.string(330, hex(record));
    sink_.string(100, "AcDbEntity");
    if (paper) sink_.integer(67, 1);
    sink_.string(8, "0");
    sink_.string(100, "AcDbBlockEnd");
  }

  // ENTITIES -----------------------------------------------------------------

  void entities(std::uint64_t size) {
    // Room for the OBJECTS section and the closing groups.
    const std::uint64_t stop = size > 400 ? size - 400 : 0;
    while (sink_.bytes() < stop) entity(pick());
  }

  Kind pick() {
    int roll = static_cast<int>(random_.below(1000));
    if (mix_ == Mix::curves) return pick_from(CURVES_MIX, roll);
    return pick_from(PLAIN_MIX, roll);
  }

  template <std::size_t N>
  static Kind pick_from(const Share (&mix)[N], int roll) {
    // Each row takes its share off the roll until the roll fits. In PLAIN_MIX a roll of 385
    // becomes 105 after flat_line and 5 after sloped_line, which is below 40, so it picks point.
    for (const Share& share : mix) {
      if (roll < share.thousandths) return share.kind;
      roll -= share.thousandths;
    }
    // Reached only when the shares add up to no more than the roll; with a sum of 1000 and rolls
    // below 1000 it is not.
    return Kind::flat_line;
  }

  void entity(Kind kind) {
    switch (kind) {
      case Kind::flat_line:
      // Both kinds share one method, and the flag decides whether the far end leaves the ground
      // plane.
      case Kind::sloped_line: line(kind == Kind::sloped_line); break;
      case Kind::point: point(); break;
      case Kind::circle: circle(); break;
      case Kind::arc: arc(); break;
      case Kind::text: text(); break;
      case Kind::solid: solid(); break;
      case Kind::insert: insert(); break;
      case Kind::face: face(); break;
      case Kind::polyline_2d: polyline_2d(); break;
      case Kind::polyline_3d: polyline_3d(); break;
      case Kind::mesh: mesh(); break;
      case Kind::lwpolyline: lwpolyline(); break;
      case Kind::ellipse: ellipse(); break;
      case Kind::spline: spline(); break;
      case Kind::mtext: mtext(); break;
    }
  }

  // A name seen for the first time starts at zero, so names need no registration.
  void count(const char* name) { ++counts_[name]; }

  const char* any_layer() { return LAYERS[random_.below(LAYER_COUNT)]; }

  // The groups every entity starts with, up to its own subclass marker;
  // `owner` is the handle of what owns it (0: the block being written).
  // Returns the entity's handle.
  std::uint64_t begin(const char* name, const char* layer, const char* subclass, std::uint64_t owner = 0) {
    std::uint64_t handle = take_handle();
    sink_.string(0, name);
    sink_.string(5, hex(handle));
    sink_.string(330, hex(owner != 0 ? owner : owner_));
    sink_.string(100, "AcDbEntity");
    sink_.string(8, layer);
    // Properties that override those of the layer. As they are drawn here, each vertex and SEQEND
    // of a polyline also gets its own draw.
    if (random_.percent(10)) sink_.string(6, "Dashed");
    if (random_.percent(15)) sink_.integer(62, random_.between(1, 255));
    // SEQEND passes nullptr because it has no subclass of its own.
    if (subclass != nullptr) sink_.string(100, subclass);
    count(name);
    return handle;
  }

  // Now and then a mirrored 2D entity, as later releases write one drawn
  // from below.
  void maybe_mirrored() {
    if (random_.percent(5)) sink_.point(210, 0.0, 0.0, -1.0);
  }

  void line(bool sloped) {
    begin("LINE", any_layer(), "AcDbLine");
    double x = random_.coordinate(), y = random_.coordinate();
    // The start always lies at z = 0, so the height of the far end alone makes the line sloped.
    double z = sloped ? random_.elevation() : 0.0;
    sink_.point(10, x, y, 0.0);
    sink_.point(11, x + random_.offset(50.0), y + random_.offset(50.0), z);
    // begin() has already counted this line under "LINE". These names split that total and must
    // not be added to it.
    count(sloped ? "LINE/sloped" : "LINE/level");
  }

  void point() {
    begin("POINT", any_layer(), "AcDbPoint");
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
  }

  void circle() {
    begin("CIRCLE", any_layer(), "AcDbCircle");
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
    sink_.real(40, random_.elevation());
    maybe_mirrored();
  }

  void arc() {
    begin("ARC", any_layer(), "AcDbCircle");
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
    sink_.real(40, random_.elevation());
    // The extrusion belongs to the circle part of the entity, so it has to come before the AcDbArc
    // marker. The angles follow that marker.
    maybe_mirrored();
    sink_.string(100, "AcDbArc");
    sink_.real(50, random_.angle());
    // Drawn independently of the start, so the end angle may be the smaller one; the arc then runs
    // through zero degrees.
    sink_.real(51, random_.angle());
  }

  void text() {
    begin("TEXT", "Text", "AcDbText");
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x, y, 0.0);
    sink_.real(40, 2.5);
    sink_.string(1, TEXTS[random_.below(4)]);
    if (random_.percent(30)) sink_.real(50, random_.angle());
    // TEXT carries this marker twice, the second time ahead of the vertical alignment part, which
    // holds no groups here.
    sink_.string(100, "AcDbText");
  }

  void solid() {
    begin("SOLID", any_layer(), "AcDbTrace");
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x, y, 0.0);
    sink_.point(11, x + 1.0, y, 0.0);
    // SOLID takes its corners in zigzag order: the third lies above the first and the fourth above
    // the second. Going round the rectangle instead would draw a bow tie.
    sink_.point(12, x, y + 0.5, 0.0);
    sink_.point(13, x + 1.0, y + 0.5, 0.0);
  }

  void insert() {
    begin("INSERT", any_layer(), "AcDbBlockReference");
    sink_.string(2, BLOCK_NAMES[random_.below(BLOCK_COUNT)]);
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
    if (random_.percent(40)) {
      // One factor serves all three axes, in steps of 0.5: a draw of 3 gives 1.5. When the groups
      // are left out, the scale is 1.
      double scale = random_.between(1, 8) * 0.5;
      sink_.real(41, scale);
      sink_.real(42, scale);
      sink_.real(43, scale);
    }
    if (random_.percent(40)) sink_.real(50, random_.angle());
    maybe_mirrored();
  }

  void face() {
    begin("3DFACE", any_layer(), "AcDbFace");
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    sink_.point(10, x, y, z);
    // Here the corners go round the square, unlike those of SOLID. Two of them shift in height
    // independently, so the face is usually not flat.
    sink_.point(11, x + 5.0, y, z + random_.offset(2.0));
    sink_.point(12, x + 5.0, y + 5.0, z + random_.offset(2.0));
    sink_.point(13, x, y + 5.0, z);
  }

  // Returns the polyline's handle, which owns its vertices and SEQEND.
  std::uint64_t polyline_header(const char* layer, const char* subclass, int flags) {
    std::uint64_t handle = begin("POLYLINE", layer, subclass);
    // Announces that vertices follow. The caller then has to write them and finish with
    // sequence_end(), using the handle returned here as owner.
    sink_.integer(66, 1);
    sink_.point(10, 0.0, 0.0, 0.0);
    sink_.integer(70, flags);
    return handle;
  }

  void vertex(std::uint64_t polyline, const char* layer, const char* subclass, double x, double y, double z,
              int flags, double bulge = 0.0) {
    begin("VERTEX", layer, "AcDbVertex", polyline);
    sink_.string(100, subclass);
    sink_.point(10, x, y, z);
    // A bulge of zero means a straight segment and is left out.
    if (bulge != 0.0) sink_.real(42, bulge);
    sink_.integer(70, flags);
  }

  void sequence_end(std::uint64_t polyline, const char* layer) { begin("SEQEND", layer, nullptr, polyline); }

  void polyline_2d() {
    const char* layer = any_layer();
    std::uint64_t polyline = polyline_header(layer, "AcDb2dPolyline", random_.percent(40) ? 1 : 0);
    double x = random_.coordinate(), y = random_.coordinate();
    int vertices = random_.between(3, 12);
    for (int i = 0; i < vertices; ++i) {
      // Each vertex is offset from the same base point, not from the one before, so the polyline
      // stays near it. A bulge is the tangent of a quarter of the arc's angle: 0.414214 is
      // tan(22.5°), a quarter circle.
      vertex(polyline, layer, "AcDb2dVertex", x + random_.offset(30.0), y + random_.offset(30.0), 0.0, 0,
             random_.percent(15) ? 0.414214 : 0.0);
    }
    sequence_end(polyline, layer);
  }

  void polyline_3d() {
    const char* layer = any_layer();
    // 8 marks a 3D polyline and 9 adds the closed bit, 1. The 32 passed for each vertex marks it
    // as belonging to a 3D polyline.
    std::uint64_t polyline = polyline_header(layer, "AcDb3dPolyline", random_.percent(30) ? 9 : 8);
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    int vertices = random_.between(3, 20);
    for (int i = 0; i < vertices; ++i) {
      vertex(polyline, layer, "AcDb3dPolylineVertex", x + random_.offset(40.0), y + random_.offset(40.0),
             z + random_.offset(10.0), 32);
    }
    sequence_end(polyline, layer);
  }

  void mesh() {
    int m = random_.between(2, 8), n = random_.between(2, 8);
    std::uint64_t polyline = polyline_header("Terrain", "AcDbPolygonMesh", random_.percent(30) ? 17 : 16);
    // The mesh dimensions belong to the POLYLINE, so they must go out before the first vertex.
    sink_.integer(71, m);
    sink_.integer(72, n);
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    // The n index runs fastest, and the loops must write exactly m * n vertices to match groups 71
    // and 72: 3 by 4 gives 12.
    for (int i = 0; i < m; ++i) {
      for (int j = 0; j < n; ++j) {
        vertex(polyline, "Terrain", "AcDbPolygonMeshVertex", x + i * 2.0, y + j * 2.0,
               z + random_.offset(1.5), 64);
      }
    }
    sequence_end(polyline, "Terrain");
  }

  void lwpolyline() {
    begin("LWPOLYLINE", any_layer(), "AcDbPolyline");
    int vertices = random_.between(3, 20);
    // Must equal the number of 10/20 pairs below. This kind keeps its vertices as groups of one
    // entity, without handles or a SEQEND.
    sink_.integer(90, vertices);
    sink_.integer(70, random_.percent(40) ? 1 : 0);
    sink_.real(43, random_.percent(10) ? 0.25 : 0.0);
    if (random_.percent(15)) sink_.real(38, random_.elevation());
    // Drawn once for the whole polyline. In a bulged one each vertex then has an even chance of a
    // bulge, which applies to the vertex just written.
    bool bulged = random_.percent(20);
    double x = random_.coordinate(), y = random_.coordinate();
    for (int i = 0; i < vertices; ++i) {
      sink_.real(10, x + random_.offset(30.0));
      sink_.real(20, y + random_.offset(30.0));
      if (bulged && random_.percent(50)) sink_.real(42, random_.offset(1.0));
    }
    maybe_mirrored();
  }

  void ellipse() {
    begin("ELLIPSE", any_layer(), "AcDbEllipse");
    double length = 5.0 + random_.below(45'000'000) / 1e6;
    double direction = random_.angle() * PI / 180.0;
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
    // The end of the major axis is relative to the centre, not a point in the drawing: length 10
    // at 90 degrees gives (0, 10).
    sink_.point(11, length * std::cos(direction), length * std::sin(direction), 0.0);
    sink_.point(210, 0.0, 0.0, random_.percent(5) ? -1.0 : 1.0);
    // The ratio of minor to major axis runs from 0.2 to just under 0.9, so the ellipse never
    // becomes a circle.
    sink_.real(40, 0.2 + random_.below(700'000) / 1e6);
    bool whole = random_.percent(60);
    double start = whole ? 0.0 : random_.angle() * PI / 180.0;
    sink_.real(41, start);
    // A whole ellipse runs from 0 to 2π. A partial one ends 0.5 to just under 4.5 radians after
    // its start, which is less than a full turn, though the end itself may exceed 2π.
    sink_.real(42, whole ? 2.0 * PI : start + 0.5 + random_.below(4'000'000) / 1e6);
  }

  void spline() {
    begin("SPLINE", any_layer(), "AcDbSpline");
    sink_.point(210, 0.0, 0.0, 1.0);
    sink_.integer(70, 8);
    sink_.integer(71, 3);
    double x = random_.coordinate(), y = random_.coordinate();
    if (random_.percent(10)) {
      fit_points(x, y);
    } else {
      control_points(x, y);
    }
  }

  // A clamped cubic spline through control points, rational now and then.
  void control_points(double x, double y) {
    int points = random_.between(4, 12);
    bool rational = random_.percent(15);
    // A spline has points + degree + 1 knots, which for degree 3 is points + 4. The knot loop
    // below must write just that many.
    sink_.integer(72, points + 4);
    sink_.integer(73, points);
    sink_.integer(74, 0);
    sink_.real(42, 0.0000001);
    sink_.real(43, 0.0000001);
    for (int k = 0; k < points + 4; ++k) {
      // Four equal knots at each end clamp the curve to its first and last control points. Six
      // points give 0 0 0 0 1 2 3 3 3 3; four points give 0 0 0 0 1 1 1 1.
      sink_.real(40, k < 4 ? 0.0 : k >= points ? points - 3.0 : k - 3.0);
    }
    if (rational) {
      // One weight for each control point, 1.0 and 0.5 in turn, written between the knots and the
      // points.
      for (int i = 0; i < points; ++i) sink_.real(41, i % 2 == 0 ? 1.0 : 0.5);
    }
    for (int i = 0; i < points; ++i) {
      // Points advance 5 units in x with a little scatter, so the curve runs from left to right
      // and its swings are mostly in y.
      sink_.point(10, x + i * 5.0 + random_.offset(2.0), y + random_.offset(20.0), 0.0);
    }
  }

  void fit_points(double x, double y) {
    int points = random_.between(3, 10);
    // This form has no knots or control points, so both counts are zero, and the points go out
    // under code 11 instead of 10.
    sink_.integer(72, 0);
    sink_.integer(73, 0);
    sink_.integer(74, points);
    sink_.real(44, 0.0000001);
    for (int i = 0; i < points; ++i) {
      sink_.point(11, x + i * 5.0 + random_.offset(2.0), y + random_.offset(20.0), 0.0);
    }
  }

  void mtext() {
    begin("MTEXT", "Text", "AcDbMText");
    sink_.point(10, random_.coordinate(), random_.coordinate(), 0.0);
    sink_.real(40, 2.5);
    sink_.real(41, random_.percent(50) ? 40.0 : 0.0);
    sink_.integer(71, random_.between(1, 9));
    sink_.integer(72, 1);
    // The range comes from the array, so texts can be added without touching this line.
    sink_.string(1, MTEXTS[random_.below(sizeof MTEXTS / sizeof MTEXTS[0])]);
    sink_.string(7, "Standard");
    if (random_.percent(30)) sink_.real(50, random_.angle());
  }

  // OBJECTS ------------------------------------------------------------------

  void objects() {
    // The two dictionaries point at each other: the root lists the second under ACAD_GROUP, and
    // the second names the root as owner. Both handles were reserved at the start, so none is
    // taken here.
    sink_.string(0, "DICTIONARY");
    sink_.string(5, hex(root_dictionary_));
    sink_.string(330, "0");
    sink_.string(100, "AcDbDictionary");
    sink_.integer(281, 1);
    sink_.string(3, "ACAD_GROUP");
    sink_.string(350, hex(group_dictionary_));
    sink_.string(0, "DICTIONARY");
    sink_.string(5, hex(group_dictionary_));
    sink_.string(330, hex(root_dictionary_));
    sink_.string(100, "AcDbDictionary");
    sink_.integer(281, 1);
  }

  // Held by reference, so the sink must outlive the writer.
  GroupSink& sink_;
  Mix mix_;
  Random random_;
  std::uint64_t next_handle_ = 0x10;
  std::uint64_t root_dictionary_ = 0;
  std::uint64_t group_dictionary_ = 0;
  std::uint64_t model_space_ = 0;
  std::uint64_t paper_space_ = 0;
  std::uint64_t block_records_[BLOCK_COUNT] = {};
  // The block record that owns the entities being written.
  std::uint64_t owner_ = 0;
  // Keyed by entity name, with "LINE/level" and "LINE/sloped" as subtotals of "LINE".
  std::map<std::string, std::uint64_t> counts_;
};

}  // namespace

// Returns the totals as a copy, since the writer ends here. The sink is not flushed, so a caller
// with an output stream still has to do that and check the result. For binary output the sink
// needs the Release 2000 layout, because codes such as 330 do not fit in one byte.
std::map<std::string, std::uint64_t> write_later_drawing(GroupSink& sink, Mix mix, std::uint64_t seed,
                                                         std::uint64_t size) {
  LaterWriter writer(sink, mix, seed);
  writer.write(size);
  return writer.counts();
}

}  // namespace bench
