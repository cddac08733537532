// The fixed name tables and group-code lists that drive the translation,
// and the two lookups over them.
#ifndef TRAVO_TRANSLATION_TABLES_H_
#define TRAVO_TRANSLATION_TABLES_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "stream/line.h"

namespace travo {

// Eight group-code slots; used slots first, an empty slot holds 0.
using CodeList = std::array<std::int16_t, 8>;

inline constexpr CodeList NO_CODES = {0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr CodeList HANDLE_CODES = {5, 0, 0, 0, 0, 0, 0, 0};
inline constexpr CodeList HANDLE_Z_CODES = {5, 31, 32, 33, 0, 0, 0, 0};
inline constexpr CodeList DIMENSION_DROP_CODES = {5, 30, 31, 32, 33, 34, 35, 36};
inline constexpr CodeList FACE_DROP_CODES = {5, 70, 0, 0, 0, 0, 0, 0};
inline constexpr CodeList Z_CODES = {30, 0, 0, 0, 0, 0, 0, 0};
inline constexpr CodeList ELEVATION_CODES = {38, 0, 0, 0, 0, 0, 0, 0};
inline constexpr CodeList POLYLINE_DROP_CODES = {5, 10, 20, 30, 75, 0, 0, 0};

inline constexpr std::array<std::string_view, 4> SECTION_NAMES = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};

// Header variables taken out of the HEADER section; the last four only for
// Release 2.6.
inline constexpr std::array<std::string_view, 27> HEADER_VARIABLES = {
    "$DIMBLK1",  "$DIMBLK2",   "$DIMSAH",   "$DIMSOXD",    "$DIMTIX",     "$DIMTOFL",  "$DIMTVP",
    "$FLATLAND", "$HANDLING",  "$HANDSEED", "$MIRRTEXT",   "$SPLINETYPE", "$SURFTAB1", "$SURFTAB2",
    "$SURFTYPE", "$SURFU",     "$SURFV",    "$UCSNAME",    "$UCSORG",     "$UCSXDIR",  "$UCSYDIR",
    "$USRTIMER", "$WORLDVIEW", "$SPLFRAME", "$SPLINESEGS", "$ATTDIA",     "$ATTREQ"};

// Tables of the TABLES section moved to the non-compatible file.
inline constexpr std::array<std::string_view, 4> REMOVED_TABLES = {"VPORT", "UCS", "VIEW", "DWGMGR"};

// Entity types the translators know, by fixed index.
enum EntityIndex {
  kLine = 0,
  kPoint,
  kCircle,
  kArc,
  kTrace,
  kSolid,
  kText,
  kShape,
  kBlock,
  kEndblk,
  kInsert,
  kAttdef,
  kAttrib,
  kPolyline,
  kVertex,
  kSeqend,
  k3dLine,
  k3dFace,
  kDimension,
  kEndsec,
  kEntityNameCount
};

inline constexpr std::array<std::string_view, kEntityNameCount> DEFAULT_ENTITY_NAMES = {
    "LINE",   "POINT",  "CIRCLE", "ARC",      "TRACE",  "SOLID",  "TEXT",   "SHAPE",  "BLOCK",     "ENDBLK",
    "INSERT", "ATTDEF", "ATTRIB", "POLYLINE", "VERTEX", "SEQEND", "3DLINE", "3DFACE", "DIMENSION", "ENDSEC"};

// Index of the first of the first `count` entries of `table` with which
// `line` begins (case counts), or -1.
int find_name(int count, std::string_view line, const std::string_view* table);
inline int find_name(int count, const Line& line, const std::string_view* table) {
  return find_name(count, line.view(), table);
}

// Finds names as find_name does, in a table that stays as it is while the
// index lives, trying only the entries that begin with the line's first
// character (or are empty). The table has at most 32 entries.
class NameIndex {
 public:
  NameIndex(int count, const std::string_view* table);

  int find(std::string_view line) const {
    if (line.empty()) return find_name(count_, line, table_);
    for (std::uint32_t left = by_first_[static_cast<unsigned char>(line[0])]; left != 0; left &= left - 1) {
      int i = __builtin_ctz(left);
      if (begins_with(line, table_[i])) return i;
    }
    return -1;
  }
  int find(const Line& line) const { return find(line.view()); }

 private:
  int count_;
  const std::string_view* table_;
  // Bit i of by_first_[c] is set when entry i begins with c or is empty.
  std::array<std::uint32_t, 256> by_first_{};
};

// 1-based position of the first slot of `list` holding `code`, or 0. The
// scan stops at the first empty slot: used slots come first, and group code 0
// is never looked up.
inline int code_in_list(const CodeList& list, int code) {
  for (int slot = 0; slot < 8 && list[slot] != 0; ++slot) {
    if (list[slot] == code) return slot + 1;
  }
  return 0;
}

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TABLES_H_
