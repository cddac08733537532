// The dimension variables of a drawing's header, and those that an entity
// sets for itself in its extended data over them.
#ifndef TRAVO_LATER_DIMENSION_OVERRIDES_H_
#define TRAVO_LATER_DIMENSION_OVERRIDES_H_

#include "later/conversion_settings.h"
#include "later/entity_record.h"

namespace travo {

// Codes of the dimension variables in a DIMSTYLE entry and in the
// overrides: DIMSCALE 40, DIMASZ 41, DIMTAD 77, DIMTXT 140, DIMGAP 147.
constexpr int kDimScaleCode = 40;
constexpr int kDimArrowSizeCode = 41;
constexpr int kDimTextAboveCode = 77;
constexpr int kDimTextHeightCode = 140;
constexpr int kDimGapCode = 147;

// Returns `drawing` with the overrides that `entity` carries in its
// extended data: after "1001 ACAD", the list "1000 DSTYLE", "1002 {", then
// pairs of a 1070 group naming the variable's code and a 1040 or 1070
// group holding its value, up to "1002 }". Variables not named there keep
// the drawing's values.
DimensionVariables dimension_variables(const EntityRecord& entity, const DimensionVariables& drawing);

// When `unit` is the header variable $DIMASZ, $DIMTXT, $DIMGAP, $DIMSCALE
// or $DIMTAD (group 9 with its name, then its value), sets that member of
// `variables` to its value and returns true; otherwise, or for a value
// that is not a finite number, changes nothing and returns false.
bool read_dimension_variable(const EntityRecord& unit, DimensionVariables& variables);

// The arrowhead size in drawing units: DIMASZ times DIMSCALE (0 counting
// as 1).
double scaled_arrow_size(const DimensionVariables& variables);

}  // namespace travo

#endif  // TRAVO_LATER_DIMENSION_OVERRIDES_H_
