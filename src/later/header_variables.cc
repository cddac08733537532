// The header variables of a Release 10 drawing.
#include "later/header_variables.h"

#include <algorithm>
#include <array>

namespace travo {
namespace {

// Sorted, for the binary search.
constexpr std::array<std::string_view, 123> kRelease10Variables = {
    "$ACADVER",    "$ANGBASE",     "$ANGDIR",     "$ATTDIA",    "$ATTMODE",   "$ATTREQ",    "$AUNITS",
    "$AUPREC",     "$AXISMODE",    "$AXISUNIT",   "$BLIPMODE",  "$CECOLOR",   "$CELTYPE",   "$CHAMFERA",
    "$CHAMFERB",   "$CLAYER",      "$COORDS",     "$DIMALT",    "$DIMALTD",   "$DIMALTF",   "$DIMAPOST",
    "$DIMASO",     "$DIMASZ",      "$DIMBLK",     "$DIMBLK1",   "$DIMBLK2",   "$DIMCEN",    "$DIMDLE",
    "$DIMDLI",     "$DIMEXE",      "$DIMEXO",     "$DIMLFAC",   "$DIMLIM",    "$DIMPOST",   "$DIMRND",
    "$DIMSAH",     "$DIMSCALE",    "$DIMSE1",     "$DIMSE2",    "$DIMSHO",    "$DIMSOXD",   "$DIMTAD",
    "$DIMTIH",     "$DIMTIX",      "$DIMTM",      "$DIMTOFL",   "$DIMTOH",    "$DIMTOL",    "$DIMTP",
    "$DIMTSZ",     "$DIMTVP",      "$DIMTXT",     "$DIMZIN",    "$DRAGMODE",  "$ELEVATION", "$EXTMAX",
    "$EXTMIN",     "$FASTZOOM",    "$FILLETRAD",  "$FILLMODE",  "$FLATLAND",  "$GRIDMODE",  "$GRIDUNIT",
    "$HANDLING",   "$HANDSEED",    "$INSBASE",    "$LIMCHECK",  "$LIMMAX",    "$LIMMIN",    "$LTSCALE",
    "$LUNITS",     "$LUPREC",      "$MENU",       "$MIRRTEXT",  "$ORTHOMODE", "$OSMODE",    "$PDMODE",
    "$PDSIZE",     "$PLINEWID",    "$QTEXTMODE",  "$REGENMODE", "$SKETCHINC", "$SKPOLY",    "$SNAPANG",
    "$SNAPBASE",   "$SNAPISOPAIR", "$SNAPMODE",   "$SNAPSTYLE", "$SNAPUNIT",  "$SPLFRAME",  "$SPLINESEGS",
    "$SPLINETYPE", "$SURFTAB1",    "$SURFTAB2",   "$SURFTYPE",  "$SURFU",     "$SURFV",     "$TDCREATE",
    "$TDINDWG",    "$TDUPDATE",    "$TDUSRTIMER", "$TEXTSIZE",  "$TEXTSTYLE", "$THICKNESS", "$TRACEWID",
    "$UCSNAME",    "$UCSORG",      "$UCSXORI",    "$UCSYORI",   "$USERI1",    "$USERI2",    "$USERI3",
    "$USERI4",     "$USERI5",      "$USERR1",     "$USERR2",    "$USERR3",    "$USERR4",    "$USERR5",
    "$USRTIMER",   "$VIEWCTR",     "$VIEWDIR",    "$VIEWSIZE",
};
// The binary search needs this order, so a name inserted out of place stops the build instead of
// making lookups miss. A prefix sorts first: $DIMBLK stands before $DIMBLK1. An array size larger
// than the list fails here too, as the empty names left at the end sort before $VIEWSIZE.
static_assert(std::is_sorted(kRelease10Variables.begin(), kRelease10Variables.end()));

// The name views a string literal, so an entry owns no text.
struct NamedVariable {
  std::string_view name;
  NamedValue value;
};

// Searched from the front, so the order is free. The code is that of the header group holding the
// value: $CLAYER stands with group 8, the block names with group 1.
constexpr NamedVariable kNamedVariables[] = {
    {"$CLAYER", {8, NameKind::layer}},         {"$CELTYPE", {6, NameKind::linetype}},
    {"$TEXTSTYLE", {7, NameKind::text_style}}, {"$DIMBLK", {1, NameKind::block}},
    {"$DIMBLK1", {1, NameKind::block}},        {"$DIMBLK2", {1, NameKind::block}},
};

}  // namespace

// The $ is part of the name and case counts: "$CLAYER" is found, "CLAYER" and "$clayer" are not.
// About seven halvings settle a lookup among 123 names.
bool is_release10_variable(std::string_view name) {
  return std::binary_search(kRelease10Variables.begin(), kRelease10Variables.end(), name);
}

// Returns a copy, so the caller keeps no reference into the table.
std::optional<NamedValue> named_value(std::string_view variable) {
  for (const NamedVariable& named : kNamedVariables) {
    if (named.name == variable) return named.value;
  }
  // Also the answer for a Release 10 variable that is not in the table, such as $LTSCALE, so an
  // empty result does not mean that the variable is unknown.
  return std::nullopt;
}

}  // namespace travo
