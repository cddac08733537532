// Writes a large drawing, ASCII or binary, of Release 10 or 2000, for timing the translator.
//
//   travo_generate [--size N[K|M|G]] [--format ascii|binary] [--eol lf|crlf]
//                  [--release 10|2000] [--mix plain|curves|convert] [--seed N] OUT
//
// With --release 2000 the drawing is one of Release 2000 (later_drawing.h),
// binary with 2-byte group codes; --mix curves (Release 2000 only) makes
// its entities mostly LWPOLYLINE, ELLIPSE, SPLINE and MTEXT. --mix convert
// (Release 10 only) makes them mostly entities that the translator
// converts rather than copies: 3D polylines, meshes, sloped lines, 3DFACEs
// and entities with an extrusion direction. Without them:
//
// The drawing holds a full HEADER (with the Release 10 variables), the tables
// VPORT, LTYPE, LAYER, STYLE, VIEW and UCS, blocks with bodies, and entities
// of every kind the translator handles, drawn from a fixed mix by a seeded
// generator, until the file has about the requested size (K, M and G are
// powers of 1000). The same arguments always give the same bytes. Entity
// counts by kind are printed to standard error when the file is complete.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "group_sink.h"
#include "later_drawing.h"
#include "random.h"

namespace bench {
namespace {

// The defaults ask for an ASCII Release 10 drawing of 250 MB with LF line ends. parse_options
// overwrites only the fields whose options are given, so each default here is also the default of
// the command line.
struct GeneratorOptions {
  std::uint64_t size = 250'000'000;
  Encoding encoding = Encoding::ascii;
  LineEnd line_end = LineEnd::lf;
  std::uint64_t seed = 10;
  bool release_2000 = false;
  Mix mix = Mix::plain;
  // Tells a spelled-out --mix plain from no --mix at all, which leave the same value in mix.
  // parse_options needs the difference for its last check.
  bool mix_given = false;
  bool convert = false;  // --mix convert
  // Points into argv and stays null until a bare word is seen.
  const char* out_name = nullptr;
};

// The position of a name matters: layer_table derives colour, linetype and flags from the index.
// "0", "DIMENSIONS", "TEXT" and "MESH" are also written literally by methods below, so they must
// stay in this list for those entities to lie on a defined layer.
constexpr const char* LAYERS[] = {"0",        "WALLS",   "DOORS",     "WINDOWS",  "FURNITURE",
                                  "ROOF",     "TERRAIN", "PIPING",    "ELECTRIC", "DIMENSIONS",
                                  "TEXT",     "HATCH",   "STRUCTURE", "SITE",     "MESH",
                                  "CONTOURS", "GRID",    "SECTIONS",  "DETAILS",  "TITLE"};
// Serves as the count declared in the LAYER table, the loop bound there and the range of
// any_layer, so a name added to LAYERS reaches all three.
constexpr int LAYER_COUNT = sizeof LAYERS / sizeof LAYERS[0];

// These names must match the records in LTYPE_RECORDS. layer_table and begin index the array with
// a literal 4, which has to follow any change in its length.
constexpr const char* LINETYPES[] = {"CONTINUOUS", "DASHED", "HIDDEN", "CENTER"};

// Blocks that INSERT entities refer to; the first two carry attributes.
constexpr const char* BLOCK_NAMES[] = {"TITLEBLK", "ROOMTAG", "DOOR",  "WINDOW", "CHAIR", "TABLE",
                                       "BOLT",     "TREE",    "NORTH", "COLUMN", "LAMP",  "VALVE",
                                       "STAIR",    "CAR",     "SINK",  "DESK"};
constexpr int BLOCK_COUNT = sizeof BLOCK_NAMES / sizeof BLOCK_NAMES[0];
// Blocks below this index get ATTDEFs in blocks and are picked by insert(true); the others are
// picked by insert(false). The blocks with attributes must therefore stay at the front of
// BLOCK_NAMES.
constexpr int ATTRIBUTE_BLOCKS = 2;
// blocks writes *D1 to *D8 and dimension draws its number from the same range, so a DIMENSION
// refers to a block that is defined.
constexpr int DIMENSION_BLOCKS = 8;

// HEADER variables in the order AutoCAD Release 10 writes them; each is
// "$NAME" then its groups as "code=value", separated by '|'.
constexpr const char* HEADER_VARIABLES[] = {
    "$ACADVER|1=AC1006",
    "$INSBASE|10=0.0|20=0.0|30=0.0",
    "$EXTMIN|10=0.0|20=0.0|30=-100.0",
    "$EXTMAX|10=10000.0|20=10000.0|30=100.0",
    "$LIMMIN|10=0.0|20=0.0",
    "$LIMMAX|10=10000.0|20=10000.0",
    "$ORTHOMODE|70=0",
    "$REGENMODE|70=1",
    "$FILLMODE|70=1",
    "$QTEXTMODE|70=0",
    "$MIRRTEXT|70=1",
    "$DRAGMODE|70=2",
    "$LTSCALE|40=1.0",
    "$OSMODE|70=0",
    "$ATTMODE|70=1",
    "$TEXTSIZE|40=0.2",
    "$TRACEWID|40=0.05",
    "$TEXTSTYLE|7=STANDARD",
    "$CLAYER|8=0",
    "$CELTYPE|6=BYLAYER",
    "$CECOLOR|62=256",
    "$DIMSCALE|40=1.0",
    "$DIMASZ|40=0.18",
    "$DIMEXO|40=0.0625",
    "$DIMDLI|40=0.38",
    "$DIMEXE|40=0.18",
    "$DIMTXT|40=0.18",
    "$DIMCEN|40=0.09",
    "$DIMTOL|70=0",
    "$DIMTIH|70=1",
    "$DIMTOH|70=1",
    "$DIMTAD|70=0",
    "$DIMBLK|1=",
    "$DIMASO|70=1",
    "$DIMTOFL|70=0",
    "$DIMTVP|40=0.0",
    "$DIMTIX|70=0",
    "$DIMSOXD|70=0",
    "$DIMSAH|70=0",
    "$DIMBLK1|1=",
    "$DIMBLK2|1=",
    "$LUNITS|70=2",
    "$LUPREC|70=4",
    "$MENU|1=acad",
    "$ELEVATION|40=0.0",
    "$THICKNESS|40=0.0",
    "$TDCREATE|40=2447893.54321",
    "$TDUPDATE|40=2447893.61234",
    "$TDINDWG|40=0.0694444",
    "$USRTIMER|70=1",
    "$ANGBASE|50=0.0",
    "$ANGDIR|70=0",
    "$PDMODE|70=0",
    "$PDSIZE|40=0.0",
    "$PLINEWID|40=0.0",
    "$SPLFRAME|70=0",
    "$SPLINETYPE|70=6",
    "$SPLINESEGS|70=8",
    "$ATTDIA|70=0",
    "$ATTREQ|70=1",
    "$HANDLING|70=1",
    "$HANDSEED|5=",  // filled in with the first free handle
    "$SURFTAB1|70=6",
    "$SURFTAB2|70=6",
    "$SURFTYPE|70=6",
    "$SURFU|70=6",
    "$SURFV|70=6",
    "$FLATLAND|70=0",
    "$UCSNAME|2=",
    "$UCSORG|10=0.0|20=0.0|30=0.0",
    "$UCSXDIR|10=1.0|20=0.0|30=0.0",
    "$UCSYDIR|10=0.0|20=1.0|30=0.0",
    "$WORLDVIEW|70=1",
    "$USERI1|70=0",
    "$USERR1|40=0.0",
};

// Table records, "name|groups"; each table is written in one piece.
constexpr const char* VPORT_RECORDS[] = {
    "VPORT|2=*ACTIVE|70=0|10=0.0|20=0.0|11=1.0|21=1.0|12=5000.0|22=5000.0|13=0.0|23=0.0|"
    "14=1.0|24=1.0|15=10.0|25=10.0|16=0.0|26=0.0|36=1.0|17=0.0|27=0.0|37=0.0|40=10000.0|"
    "41=1.38|42=50.0|43=0.0|44=0.0|50=0.0|51=0.0|71=0|72=100|73=1|74=1|75=0|76=0|77=0|78=0",
    "VPORT|2=*ACTIVE|70=0|10=0.5|20=0.0|11=1.0|21=0.5|12=2500.0|22=2500.0|13=0.0|23=0.0|"
    "14=1.0|24=1.0|15=10.0|25=10.0|16=-1.0|26=-1.0|36=1.0|17=0.0|27=0.0|37=0.0|40=4000.0|"
    "41=1.38|42=50.0|43=0.0|44=0.0|50=0.0|51=0.0|71=0|72=100|73=1|74=1|75=0|76=0|77=0|78=0",
};
// Group 73 must equal the number of 49 groups, and 40 the sum of their lengths without sign. For
// CENTER that is 4 dashes and 1.25 + 0.25 + 0.25 + 0.25 = 2.0.
constexpr const char* LTYPE_RECORDS[] = {
    "LTYPE|2=CONTINUOUS|70=0|3=Solid line|72=65|73=0|40=0.0",
    "LTYPE|2=DASHED|70=0|3=__ __ __ __ __ __ __ __ __ __ __ __|72=65|73=2|40=0.75|49=0.5|49=-0.25",
    "LTYPE|2=HIDDEN|70=0|3=_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _|72=65|73=2|40=0.375|49=0.25|"
    "49=-0.125",
    "LTYPE|2=CENTER|70=0|3=____ _ ____ _ ____ _ ____ _ ____ _|72=65|73=4|40=2.0|49=1.25|"
    "49=-0.25|49=0.25|49=-0.25",
};
// text refers to ROMANS and the header's $TEXTSTYLE to STANDARD, so both names are needed.
constexpr const char* STYLE_RECORDS[] = {
    "STYLE|2=STANDARD|70=0|40=0.0|41=1.0|50=0.0|71=0|42=0.2|3=txt|4=",
    "STYLE|2=ROMANS|70=0|40=0.0|41=0.8|50=0.0|71=0|42=2.5|3=romans|4=",
};
constexpr const char* VIEW_RECORDS[] = {
    "VIEW|2=PLAN|70=0|40=5000.0|10=5000.0|20=5000.0|41=7000.0|11=0.0|21=0.0|31=1.0|"
    "12=5000.0|22=5000.0|32=0.0|42=50.0|43=0.0|44=0.0|50=0.0|71=0",
    "VIEW|2=ISO|70=0|40=8000.0|10=0.0|20=0.0|41=11000.0|11=1.0|21=-1.0|31=1.0|"
    "12=5000.0|22=5000.0|32=0.0|42=50.0|43=0.0|44=0.0|50=0.0|71=0",
};
// Groups 11 to 31 and 12 to 32 are the X and Y axes and must be perpendicular unit vectors. For
// ROOFSLOPE the Y axis (0, 0.8, 0.6) has length 1, as 0.64 + 0.36 = 1.
constexpr const char* UCS_RECORDS[] = {
    "UCS|2=FRONT|70=0|10=0.0|20=0.0|30=0.0|11=1.0|21=0.0|31=0.0|12=0.0|22=0.0|32=1.0",
    "UCS|2=ROOFSLOPE|70=0|10=100.0|20=200.0|30=30.0|11=1.0|21=0.0|31=0.0|12=0.0|22=0.8|32=0.6",
};

// Entity kinds of the ENTITIES section, with their share in thousandths.
enum class Kind {
  flat_line,
  // Both ends share one drawn elevation, so the line is level but off the ground plane.
  raised_line,
  // The second end adds another drawn elevation to that of the first.
  sloped_line,
  point,
  circle,
  arc,
  text,
  solid,
  trace,
  insert,
  // Writes a whole sequence: the INSERT, two ATTRIBs and a SEQEND.
  insert_with_attributes,
  face,
  line_3d,
  dimension,
  polyline_2d,
  spline_polyline,
  polyline_3d,
  mesh,
};
// One row of a mix. pick subtracts the rows in turn from a roll below 1000, so the shares of a mix
// have to add up to 1000.
struct Share {
  Kind kind;
  int thousandths;
};
// The shares add up to 1000, so raising one means lowering another. They are shares of the picks,
// not of the bytes: a mesh pick writes a header, all its vertices and a SEQEND, far more than a
// point.
constexpr Share ENTITY_MIX[] = {
    {Kind::flat_line, 230},
    {Kind::raised_line, 80},
    {Kind::sloped_line, 100},
    {Kind::point, 40},
    {Kind::circle, 70},
    {Kind::arc, 70},
    {Kind::text, 60},
    {Kind::solid, 15},
    {Kind::trace, 10},
    {Kind::insert, 40},
    {Kind::insert_with_attributes, 10},
    {Kind::face, 65},
    {Kind::line_3d, 30},
    {Kind::dimension, 15},
    {Kind::polyline_2d, 100},
    {Kind::spline_polyline, 15},
    {Kind::polyline_3d, 40},
    {Kind::mesh, 10},
};

// The conversion-heavy mix: most entities are rewritten (3D polylines into
// 3DLINEs, meshes into 3DFACEs, sloped lines into 3DLINEs, extrusion groups
// left out), few copied as they are.
constexpr Share CONVERT_MIX[] = {
    {Kind::flat_line, 30},   {Kind::raised_line, 40},     {Kind::sloped_line, 200}, {Kind::circle, 50},
    {Kind::arc, 50},         {Kind::insert, 20},          {Kind::face, 130},        {Kind::line_3d, 30},
    {Kind::polyline_2d, 20}, {Kind::spline_polyline, 10}, {Kind::polyline_3d, 300}, {Kind::mesh, 120},
};

// Writes the drawing section by section through one sink.
class DrawingWriter {
 public:
  // With `convert`, the entities are drawn from CONVERT_MIX, and half of
  // those that may have one get an extrusion direction.
  DrawingWriter(GroupSink& sink, std::uint64_t seed, bool convert = false)
      : sink_(sink), random_(seed), convert_(convert) {}

  // The order is fixed by more than the format: header sets next_handle_, which blocks and
  // entities then use up. The size is used twice, in the header to bound the handle seed and in
  // the entities to decide when to stop.
  void write(std::uint64_t size) {
    start_section("HEADER");
    header(size);
    end_section();
    start_section("TABLES");
    tables();
    end_section();
    start_section("BLOCKS");
    blocks();
    end_section();
    start_section("ENTITIES");
    entities(size);
    end_section();
    sink_.string(0, "EOF");
  }

  // Keys are entity names, plus "LINE/level" and "LINE/sloped", which split the LINE total and are
  // not to be added to it. The reference is good only as long as the writer lives.
  const std::map<std::string, std::uint64_t>& counts() const { return counts_; }

 private:
  void start_section(const char* name) {
    sink_.string(0, "SECTION");
    sink_.string(2, name);
  }
  void end_section() { sink_.string(0, "ENDSEC"); }

  // Writes "code=value|code=value..." groups, each value typed by its code.
  void groups(std::string_view list) {
    // Takes one group off the front per pass. When no bar is left, find returns npos, substr then
    // takes the whole rest, and the emptied list ends the loop.
    while (!list.empty()) {
      std::size_t bar = list.find('|');
      std::string_view group = list.substr(0, bar);
      list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
      std::size_t equals = group.find('=');
      // atoi needs a terminated string, which a view into the middle of the list is not, hence the
      // copy.
      int code = std::atoi(std::string(group.substr(0, equals)).c_str());
      // Everything after the first '=' is the value, so it may be empty, as in "1=", and may hold
      // a further '=', but not a '|'.
      std::string value(group.substr(equals + 1));
      // The type follows the Release 10 rule in value_type: 40 is written as a real, 70 as an
      // integer, 2 as a string. In a binary file this decides how many bytes the value takes.
      switch (value_type(code)) {
        case ValueType::real: sink_.real(code, std::strtod(value.c_str(), nullptr)); break;
        case ValueType::integer: sink_.integer(code, std::atoi(value.c_str())); break;
        case ValueType::string: sink_.string(code, value); break;
      }
    }
  }

  void header(std::uint64_t size) {
    // Every entity takes more than 8 bytes, so no handle reaches this seed.
    first_handle_ = 0x20;
    // The seed stands in the header, before any handle has been given out, so it is a bound worked
    // out from the size. For the default size it is 250000000 / 8 + 32 = 31250032, written as
    // 1DCD670.
    std::string seed = hex(size / 8 + first_handle_);
    for (std::string_view variable : HEADER_VARIABLES) {
      std::size_t bar = variable.find('|');
      sink_.string(9, variable.substr(0, bar));
      // The table entry has an empty value, so the computed seed is written in place of its
      // groups.
      if (variable.substr(0, bar) == "$HANDSEED") {
        sink_.string(5, seed);
      } else {
        groups(variable.substr(bar + 1));
      }
    }
    next_handle_ = first_handle_;
  }

  // N is deduced from the array, so the count in group 70 matches the number of records written.
  template <std::size_t N>
  void table(const char* name, const char* const (&records)[N]) {
    sink_.string(0, "TABLE");
    sink_.string(2, name);
    sink_.integer(70, static_cast<int>(N));
    for (std::string_view record : records) {
      // The text before the first bar is the record's type and goes out as group 0; the rest are
      // ordinary groups.
      std::size_t bar = record.find('|');
      sink_.string(0, record.substr(0, bar));
      groups(record.substr(bar + 1));
    }
    sink_.string(0, "ENDTAB");
  }

  void layer_table() {
    sink_.string(0, "TABLE");
    sink_.string(2, "LAYER");
    sink_.integer(70, LAYER_COUNT);
    for (int i = 0; i < LAYER_COUNT; ++i) {
      sink_.string(0, "LAYER");
      sink_.string(2, LAYERS[i]);
      // Only the last layer, TITLE, has nonzero flags, so the table holds both cases.
      sink_.integer(70, i == LAYER_COUNT - 1 ? 4 : 0);
      // Colours cycle through 1 to 7 and linetypes through the four names. Layer 4, FURNITURE,
      // gets colour 5 and CONTINUOUS. As 7 and 4 have no common factor, the first 28 layers get
      // different pairs.
      sink_.integer(62, i % 7 + 1);
      sink_.string(6, LINETYPES[i % 4]);
    }
    sink_.string(0, "ENDTAB");
  }

  // LTYPE goes before LAYER, whose records name linetypes.
  void tables() {
    table("VPORT", VPORT_RECORDS);
    table("LTYPE", LTYPE_RECORDS);
    layer_table();
    table("STYLE", STYLE_RECORDS);
    table("VIEW", VIEW_RECORDS);
    table("UCS", UCS_RECORDS);
  }

  // Writes every block in full without looking at the requested size, so a small request can be
  // used up before the first entity. The random draws made here also shift those of all the
  // entities that follow.
  void blocks() {
    for (int i = 0; i < BLOCK_COUNT; ++i) {
      // Flag 2 marks a block that has attribute definitions, so it has to go with the ATTDEFs
      // written just below.
      block(BLOCK_NAMES[i], i < ATTRIBUTE_BLOCKS ? 2 : 0);
      if (i < ATTRIBUTE_BLOCKS) {
        attribute_definition("NAME", "Room name?");
        attribute_definition("NUMBER", "Room number?");
      }
      int body = random_.between(4, 30);
      for (int n = 0; n < body; ++n) block_entity();
      end_block();
    }
    for (int i = 1; i <= DIMENSION_BLOCKS; ++i) {
      // Flag 1 marks an anonymous block. The pointer from c_str() stays valid until the call
      // returns, as the temporary string lives to the end of the full expression.
      block(("*D" + std::to_string(i)).c_str(), 1);
      dimension_picture();
      end_block();
    }
  }

  // Writes its opening groups itself instead of calling begin, so a BLOCK lies on layer 0 with no
  // linetype or colour, and must add its own count. Each call has to be matched by end_block.
  void block(const char* name, int flags) {
    sink_.string(0, "BLOCK");
    handle();
    sink_.string(8, "0");
    sink_.string(2, name);
    sink_.integer(70, flags);
    sink_.point(10, 0.0, 0.0, random_.percent(20) ? random_.elevation() : 0.0);
    count("BLOCK");
  }

  void end_block() {
    sink_.string(0, "ENDBLK");
    handle();
    sink_.string(8, "0");
    count("ENDBLK");
  }

  // Gives each of the eight cases the same chance, whatever the chosen mix. No case writes an
  // INSERT, so blocks do not nest, and the 2D polylines here are not spline-fit.
  void block_entity() {
    switch (random_.below(8)) {
      case 0: line(Kind::flat_line); break;
      case 1: line(Kind::sloped_line); break;
      case 2: circle(); break;
      case 3: arc(); break;
      case 4: polyline_2d(false); break;
      case 5: polyline_3d(); break;
      case 6: face(); break;
      default: mesh(); break;
    }
  }

  void dimension_picture() {
    double x = random_.coordinate(), y = random_.coordinate();
    for (int i = 0; i < 3; ++i) {
      begin("LINE", "DIMENSIONS");
      sink_.point(10, x, y + i, 0.0);
      sink_.point(11, x + 100.0, y + i, 0.0);
      // begin has already counted the entity as a LINE; this adds the finer count, as line does.
      count("LINE/level");
    }
    begin("SOLID", "DIMENSIONS");
    sink_.point(10, x, y, 0.0);
    sink_.point(11, x + 0.18, y + 0.06, 0.0);
    sink_.point(12, x + 0.18, y - 0.06, 0.0);
    // Repeats the third corner, which makes the four-cornered SOLID a triangle.
    sink_.point(13, x + 0.18, y - 0.06, 0.0);
    begin("TEXT", "DIMENSIONS");
    sink_.point(10, x + 50.0, y + 1.0, 0.0);
    sink_.real(40, 0.18);
    sink_.string(1, "100.00");
  }

  // The tags given here, NAME and NUMBER, must be the ones that insert passes to attribute, since
  // an ATTRIB is tied to its definition by tag.
  void attribute_definition(const char* tag, const char* prompt) {
    begin("ATTDEF", "0");
    sink_.point(10, 0.0, 0.0, 0.0);
    sink_.real(40, 0.2);
    sink_.string(1, "");
    sink_.string(3, prompt);
    sink_.string(2, tag);
    sink_.integer(70, 0);
  }

  void entities(std::uint64_t size) {
    // Leave room for the closing groups so the file ends near the size.
    const std::uint64_t stop = size > 64 ? size - 64 : 0;
    while (sink_.bytes() < stop) entity(pick());
  }

  // Walks down the chosen mix, taking each share off the roll until the roll falls inside one.
  // With ENTITY_MIX a roll of 350 becomes 120 after flat_line and 40 after raised_line, which is
  // below 100, so it gives sloped_line.
  Kind pick() {
    int roll = static_cast<int>(random_.below(1000));
    // The two mixes are arrays of different lengths; as spans they have one type, which the
    // conditional operator needs.
    for (const Share& share :
         convert_ ? std::span<const Share>(CONVERT_MIX) : std::span<const Share>(ENTITY_MIX)) {
      if (roll < share.thousandths) return share.kind;
      roll -= share.thousandths;
    }
    // Reached only if the shares of a mix add up to less than 1000.
    return Kind::flat_line;
  }

  // There is no default case, so a compiler that checks switches over enums can point out a new
  // Kind that has no writer.
  void entity(Kind kind) {
    switch (kind) {
      case Kind::flat_line:
      case Kind::raised_line:
      case Kind::sloped_line: line(kind); break;
      case Kind::point: point(); break;
      case Kind::circle: circle(); break;
      case Kind::arc: arc(); break;
      case Kind::text: text(); break;
      case Kind::solid: quadrilateral("SOLID"); break;
      case Kind::trace: quadrilateral("TRACE"); break;
      case Kind::insert: insert(false); break;
      case Kind::insert_with_attributes: insert(true); break;
      case Kind::face: face(); break;
      case Kind::line_3d: line_3d(); break;
      case Kind::dimension: dimension(); break;
      case Kind::polyline_2d: polyline_2d(false); break;
      case Kind::spline_polyline: polyline_2d(true); break;
      case Kind::polyline_3d: polyline_3d(); break;
      case Kind::mesh: mesh(); break;
    }
  }

  // Gives upper-case digits with no prefix, so 32 becomes "20". The widest value needs 16 digits
  // and a terminator, which fit in 24 characters.
  static std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    return text;
  }

  void count(const char* name) { ++counts_[name]; }

  // Half of the entities carry a handle, as a drawing does that was partly
  // drawn before handles were switched on.
  void handle() {
    // The counter moves on only when a handle is written, so handles run 20, 21, 22 without gaps
    // or repeats through blocks and entities alike.
    if (random_.percent(50)) sink_.string(5, hex(next_handle_++));
  }

  const char* any_layer() { return LAYERS[random_.below(LAYER_COUNT)]; }

  // The groups every entity starts with: name, handle, layer, and now and
  // then a linetype and a colour.
  void begin(const char* name, const char* layer) {
    // Group 0 has to come first, as it is what starts a new entity. Leaving out groups 6 and 62
    // means the entity takes its linetype and colour from its layer.
    sink_.string(0, name);
    handle();
    sink_.string(8, layer);
    if (random_.percent(10)) sink_.string(6, LINETYPES[random_.below(4)]);
    if (random_.percent(15)) sink_.integer(62, random_.between(1, 255));
    // Counting here covers subordinate entities too: each VERTEX, ATTRIB and SEQEND is counted
    // under its own name.
    count(name);
  }

  // Adds one fixed direction, (0, -0.6, 0.8), which has length 1 since 0.36 + 0.64 = 1. Only line,
  // circle, arc and insert call this, so other kinds have no extrusion even in the convert mix.
  void extrusion() {
    if (random_.percent(convert_ ? 50 : 5)) sink_.point(210, 0.0, -0.6, 0.8);
  }

  void line(Kind kind) {
    begin("LINE", any_layer());
    if (random_.percent(10)) sink_.real(39, random_.elevation());
    double x = random_.coordinate(), y = random_.coordinate();
    // A flat line draws no elevation, so the number of random draws differs by kind.
    double z1 = kind == Kind::flat_line ? 0.0 : random_.elevation();
    double z2 = kind == Kind::sloped_line ? z1 + random_.elevation() : z1;
    sink_.point(10, x, y, z1);
    sink_.point(11, x + random_.offset(50.0), y + random_.offset(50.0), z2);
    extrusion();
    count(kind == Kind::sloped_line ? "LINE/sloped" : "LINE/level");
  }

  void point() {
    begin("POINT", any_layer());
    sink_.point(10, random_.coordinate(), random_.coordinate(),
                random_.percent(50) ? 0.0 : random_.elevation());
  }

  void circle() {
    begin("CIRCLE", any_layer());
    if (random_.percent(10)) sink_.real(39, random_.elevation());
    sink_.point(10, random_.coordinate(), random_.coordinate(),
                random_.percent(70) ? 0.0 : random_.elevation());
    sink_.real(40, random_.elevation());
    extrusion();
  }

  void arc() {
    begin("ARC", any_layer());
    sink_.point(10, random_.coordinate(), random_.coordinate(),
                random_.percent(70) ? 0.0 : random_.elevation());
    sink_.real(40, random_.elevation());
    sink_.real(50, random_.angle());
    // The two angles are drawn independently, so the end may be smaller than the start. Arcs run
    // counterclockwise, so one from 350 to 20 degrees spans 30.
    sink_.real(51, random_.angle());
    extrusion();
  }

  void text() {
    static constexpr const char* WORDS[] = {
        "KITCHEN", "Section A-A", "SCALE 1:50", "N 45d E", "Existing wall to be removed", "EL. +3.250"};
    // Half the texts go to the TEXT layer outright; the others can still land on it by chance.
    begin("TEXT", random_.percent(50) ? "TEXT" : any_layer());
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x, y, random_.percent(80) ? 0.0 : random_.elevation());
    sink_.real(40, 2.5);
    // The literal 6 is the length of WORDS and has to change with it.
    sink_.string(1, WORDS[random_.below(6)]);
    if (random_.percent(30)) sink_.real(50, random_.angle());
    if (random_.percent(40)) sink_.string(7, "ROMANS");
    if (random_.percent(20)) {
      // Justification 1 is centred and 2 is right-aligned. Both place the text by the alignment
      // point in group 11, so the two are written together.
      sink_.integer(72, random_.between(1, 2));
      sink_.point(11, x + 10.0, y, 0.0);
    }
  }

  // Corners go in the order SOLID and TRACE expect, where the third lies across from the first and
  // the fourth across from the second. This gives a 1 by 0.5 rectangle; listing the corners around
  // the edge would give a bow tie.
  void quadrilateral(const char* name) {
    begin(name, any_layer());
    double x = random_.coordinate(), y = random_.coordinate(),
           z = random_.percent(60) ? 0.0 : random_.elevation();
    sink_.point(10, x, y, z);
    sink_.point(11, x + 1.0, y, z);
    sink_.point(12, x, y + 0.5, z);
    sink_.point(13, x + 1.0, y + 0.5, z);
  }

  void insert(bool with_attributes) {
    begin("INSERT", any_layer());
    // Group 66 announces that ATTRIBs follow up to a SEQEND, so it is bound to the calls at the
    // end of this method.
    if (with_attributes) sink_.integer(66, 1);
    // Picks index 0 or 1 with attributes and one from 2 to 15 without, matching the blocks that
    // have ATTDEFs.
    int block = with_attributes ? static_cast<int>(random_.below(ATTRIBUTE_BLOCKS))
                                : random_.between(ATTRIBUTE_BLOCKS, BLOCK_COUNT - 1);
    sink_.string(2, BLOCK_NAMES[block]);
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x, y, random_.percent(70) ? 0.0 : random_.elevation());
    if (random_.percent(40)) {
      // Gives scales from 0.5 to 4.0 in steps of 0.5, the same along all three axes.
      double scale = random_.between(1, 8) * 0.5;
      sink_.real(41, scale);
      sink_.real(42, scale);
      sink_.real(43, scale);
    }
    if (random_.percent(40)) sink_.real(50, random_.angle());
    extrusion();
    if (!with_attributes) return;
    attribute("NAME", "OFFICE", x, y);
    attribute("NUMBER", std::to_string(random_.between(100, 999)), x, y - 3.0);
    sequence_end();
  }

  void attribute(const char* tag, const std::string& value, double x, double y) {
    begin("ATTRIB", "TEXT");
    sink_.point(10, x, y, 0.0);
    sink_.real(40, 2.5);
    sink_.string(1, value);
    sink_.string(2, tag);
    sink_.integer(70, 0);
  }

  // The second and third corners get offsets of their own, so the face is flat only when the two
  // offsets agree.
  void face() {
    begin("3DFACE", random_.percent(50) ? "MESH" : any_layer());
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    sink_.point(10, x, y, z);
    sink_.point(11, x + 5.0, y, z + random_.offset(2.0));
    sink_.point(12, x + 5.0, y + 5.0, z + random_.offset(2.0));
    sink_.point(13, x, y + 5.0, z);
    // Each of the four low bits hides one edge, so 1 to 15 hides at least one; without the group
    // all edges show.
    if (random_.percent(20)) sink_.integer(70, random_.between(1, 15));
  }

  // Each end draws its own elevation, unlike line, where the second end depends on the first.
  void line_3d() {
    begin("3DLINE", any_layer());
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x, y, random_.elevation());
    sink_.point(11, x + random_.offset(20.0), y + random_.offset(20.0), random_.elevation());
  }

  void dimension() {
    begin("DIMENSION", "DIMENSIONS");
    sink_.string(2, ("*D" + std::to_string(random_.between(1, DIMENSION_BLOCKS))).c_str());
    double x = random_.coordinate(), y = random_.coordinate();
    sink_.point(10, x + 100.0, y + 10.0, 0.0);
    sink_.point(11, x + 50.0, y + 11.0, 0.0);
    sink_.point(12, 0.0, 0.0, 0.0);
    sink_.integer(70, 0);
    sink_.point(13, x, y, 0.0);
    // Groups 13 and 14 are the points measured. They lie 100 apart, in keeping with the "100.00"
    // that dimension_picture writes.
    sink_.point(14, x + 100.0, y, 0.0);
  }

  // Group 66 promises vertices, so every caller must go on to write VERTEX entities and close with
  // sequence_end. Extra groups of the header itself, such as 71 and 72 of a mesh, have to be
  // written before the first vertex.
  void polyline_header(const char* layer, int flags) {
    begin("POLYLINE", layer);
    sink_.integer(66, 1);
    // A 2D polyline may lie at an elevation; 3D polylines and meshes do not.
    bool plane = (flags & (8 | 16)) == 0;
    sink_.point(10, 0.0, 0.0, plane && random_.percent(30) ? random_.elevation() : 0.0);
    sink_.integer(70, flags);
  }

  // Serves 3D polylines and meshes; polyline_2d writes its own vertices because a bulge may come
  // between the point and the flags.
  void vertex(const char* layer, double x, double y, double z, int flags) {
    begin("VERTEX", layer);
    sink_.point(10, x, y, z);
    sink_.integer(70, flags);
  }

  // Going through begin, a SEQEND may also get a handle, linetype and colour, and it is counted.
  void sequence_end() { begin("SEQEND", "0"); }

  // A 2D polyline, open or closed; a spline-fit one has its fitted
  // vertices (flag 8) and then its frame (flag 16).
  void polyline_2d(bool spline_fit) {
    const char* layer = any_layer();
    // Bit 1 closes the polyline and bit 4 marks it as spline-fit, so a closed spline-fit one has
    // flags 5.
    int flags = (spline_fit ? 4 : 0) | (random_.percent(40) ? 1 : 0);
    polyline_header(layer, flags);
    if (spline_fit) sink_.integer(75, 6);
    if (!spline_fit && random_.percent(20)) {
      // Widths in the header are the defaults for vertices that have none of their own.
      sink_.real(40, 0.5);
      sink_.real(41, 0.5);
    }
    double x = random_.coordinate(), y = random_.coordinate();
    int vertices = random_.between(3, 12);
    for (int i = 0; i < vertices; ++i) {
      begin("VERTEX", layer);
      sink_.point(10, x + random_.offset(30.0), y + random_.offset(30.0), 0.0);
      // A bulge is the tangent of a quarter of the arc's angle; 0.414214 is tan 22.5°, so the
      // segment is a quarter circle.
      if (!spline_fit && random_.percent(15)) sink_.real(42, 0.414214);
      // The last four vertices are the frame. Of 10 vertices, 0 to 5 get flag 8 and 6 to 9 get 16;
      // with 3 or 4 vertices all of them are frame.
      sink_.integer(70, spline_fit ? (i < vertices - 4 ? 8 : 16) : 0);
    }
    sequence_end();
  }

  void polyline_3d() {
    const char* layer = any_layer();
    // Flags 9 are 8 for a 3D polyline plus 1 for closed.
    polyline_header(layer, random_.percent(30) ? 9 : 8);
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    int vertices = random_.between(3, 20);
    for (int i = 0; i < vertices; ++i) {
      vertex(layer, x + random_.offset(40.0), y + random_.offset(40.0), z + random_.offset(10.0), 32);
    }
    sequence_end();
  }

  // A polygon mesh of M by N vertices, open or closed in either direction.
  void mesh() {
    // 16 marks a mesh, 1 closes it in the M direction and 32 in the N direction, so 49 is closed
    // in both. As 16 is listed twice, two meshes in five are open.
    static constexpr int MESH_FLAGS[] = {16, 16, 17, 48, 49};
    int flags = MESH_FLAGS[random_.below(5)];
    int m = random_.between(2, 10), n = random_.between(2, 10);
    polyline_header("MESH", flags);
    sink_.integer(71, m);
    sink_.integer(72, n);
    double x = random_.coordinate(), y = random_.coordinate(), z = random_.elevation();
    for (int i = 0; i < m; ++i) {
      // The N index runs fastest, as the format requires, and exactly M times N vertices must
      // follow: 3 by 4 gives 12.
      for (int j = 0; j < n; ++j) vertex("MESH", x + i * 2.0, y + j * 2.0, z + random_.offset(1.5), 64);
    }
    sequence_end();
  }

  // Not owned; the sink has to outlive the writer, and flushing it is left to the caller.
  GroupSink& sink_;
  // One generator feeds every choice in turn, so adding or removing a single draw changes
  // everything written after it for a given seed.
  Random random_;
  bool convert_;
  std::uint64_t first_handle_ = 0;
  std::uint64_t next_handle_ = 0;
  // Ordered by name, which gives the printed counts their order.
  std::map<std::string, std::uint64_t> counts_;
};

// Returns exit status 2, so a bad command line can be told from an output error, which gives 1.
int usage() {
  std::fprintf(stderr,
               "usage: travo_generate [--size N[K|M|G]] [--format ascii|binary] "
               "[--eol lf|crlf] [--release 10|2000] [--mix plain|curves|convert] [--seed N] OUT\n");
  return 2;
}

// Fills options from the command line; returns false on a bad word.
bool parse_options(int argc, char** argv, GeneratorOptions& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    // Null for the last word, so an option with its value missing matches no branch and ends in
    // the final else.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (word == "--size" && value) {
      options.size = parse_size(value);
      if (options.size == 0) return false;
    } else if (word == "--format" && value) {
      if (std::strcmp(value, "ascii") != 0 && std::strcmp(value, "binary") != 0) return false;
      options.encoding = std::strcmp(value, "binary") == 0 ? Encoding::binary : Encoding::ascii;
    } else if (word == "--eol" && value) {
      if (std::strcmp(value, "lf") != 0 && std::strcmp(value, "crlf") != 0) return false;
      options.line_end = std::strcmp(value, "crlf") == 0 ? LineEnd::crlf : LineEnd::lf;
    } else if (word == "--release" && value) {
      if (std::strcmp(value, "10") != 0 && std::strcmp(value, "2000") != 0) return false;
      options.release_2000 = std::strcmp(value, "2000") == 0;
    } else if (word == "--mix" && value) {
      if (std::strcmp(value, "convert") == 0) {
        // Kept as a flag of its own, because convert is handled by DrawingWriter and is not passed
        // on as a Mix.
        options.convert = true;
      } else if (std::strcmp(value, "plain") == 0 || std::strcmp(value, "curves") == 0) {
        options.mix = std::strcmp(value, "curves") == 0 ? Mix::curves : Mix::plain;
        options.mix_given = true;
      } else {
        return false;
      }
    } else if (word == "--seed" && value) {
      options.seed = std::strtoull(value, nullptr, 10);
    } else if (word.substr(0, 2) != "--" && options.out_name == nullptr) {
      options.out_name = argv[i];
      // A bare word takes up one word, not two, so this skips the extra step at the end of the
      // loop. A second bare word is refused.
      continue;
    } else {
      return false;
    }
    ++i;
  }
  // The entities of later releases come only in a drawing of one, the
  // conversion-heavy mix only in one of Release 10.
  return options.out_name != nullptr && (options.release_2000 ? !options.convert : !options.mix_given);
}

// Writes the drawing the options ask for; returns its entity counts.
std::map<std::string, std::uint64_t> write_drawing(GroupSink& sink, const GeneratorOptions& options) {
  // Release 2000 has a writer of its own; DrawingWriter is used only for Release 10.
  if (options.release_2000) return write_later_drawing(sink, options.mix, options.seed, options.size);
  DrawingWriter writer(sink, options.seed, options.convert);
  writer.write(options.size);
  return writer.counts();
}

int run(int argc, char** argv) {
  GeneratorOptions options;
  // Checked before the file is opened, so a bad command line does not truncate an existing file.
  if (!parse_options(argc, argv, options)) return usage();
  // Binary mode keeps the C library from turning "\n" into "\r\n" on Windows, which would spoil
  // --eol lf and binary drawings.
  std::FILE* out = std::fopen(options.out_name, "wb");
  if (out == nullptr) {
    std::perror(options.out_name);
    return 1;
  }
  GroupSink sink(out, options.encoding, options.line_end,
                 options.release_2000 ? Layout::release2000 : Layout::release10);
  std::map<std::string, std::uint64_t> counts = write_drawing(sink, options);
  // Also reports a failure of any earlier flush, as the sink remembers it.
  bool written = sink.flush();
  if (std::fclose(out) != 0 || !written) {
    std::perror(options.out_name);
    return 1;
  }
  for (const auto& [name, count] : counts) {
    std::fprintf(stderr, "%s %llu\n", name.c_str(), static_cast<unsigned long long>(count));
  }
  std::fprintf(stderr, "bytes %llu\n", static_cast<unsigned long long>(sink.bytes()));
  return 0;
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) { return bench::run(argc, argv); }
