// Dimension variables of the header, and overridden in an entity's
// extended data.
#include "later/dimension_overrides.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "later/record_points.h"

namespace travo {
namespace {

// Takes dimension variables from two sources into one struct: header units, matched by name
// against a table, and the code and value pairs of an entity's extended data. Both end in
// apply_override, which picks the member by the variable's code and ignores codes it does not
// know. An entity's overrides go onto a copy of the drawing's variables, so the header has to be
// read before entities are resolved.
void apply_override(int code, const Group& value, DimensionVariables& variables) {
  const double number = group_number(value);
  switch (code) {
    case kDimScaleCode: variables.scale = number; break;
    case kDimArrowSizeCode: variables.arrow_size = number; break;
    case kDimTextAboveCode: variables.text_above = static_cast<int>(number); break;
    case kDimTextHeightCode: variables.text_height = number; break;
    case kDimGapCode: variables.gap = number; break;
    default: break;
  }
}

// The header variables and the override codes they stand for.
struct HeaderVariable {
  std::string_view name;
  int code;
};

constexpr HeaderVariable kHeaderVariables[] = {
    {"$DIMSCALE", kDimScaleCode},    {"$DIMASZ", kDimArrowSizeCode}, {"$DIMTAD", kDimTextAboveCode},
    {"$DIMTXT", kDimTextHeightCode}, {"$DIMGAP", kDimGapCode},
};

}  // namespace

bool read_dimension_variable(const EntityRecord& unit, DimensionVariables& variables) {
  if (unit.size() < 2 || unit[0].code != 9) return false;
  for (const HeaderVariable& variable : kHeaderVariables) {
    if (unit.name() != variable.name) continue;
    char* end = nullptr;
    const double value = std::strtod(unit[1].value().c_str(), &end);
    // Text with no leading number ("x") leaves end at the start, while "inf" parses but is not
    // finite; both return before variables is touched.
    if (end == unit[1].value().c_str() || !std::isfinite(value)) return false;
    apply_override(variable.code, unit[1], variables);
    return true;
  }
  return false;
}

DimensionVariables dimension_variables(const EntityRecord& entity, const DimensionVariables& drawing) {
  DimensionVariables variables = drawing;
  const std::size_t acad = find_group(entity, 0, 1001, "ACAD");
  const std::size_t list = find_group(entity, acad, 1000, "DSTYLE");
  if (list + 1 >= entity.size() || entity[list + 1].code != 1002) return variables;
  // Steps by whole pairs, so an unknown code is passed over together with its value. The closing
  // 1002 ends the loop because it is not a 1070, and a code left without a value at the end is not
  // read.
  for (std::size_t i = list + 2; i + 1 < entity.size(); i += 2) {
    if (entity[i].code != 1070) break;
    apply_override(static_cast<int>(group_number(entity[i])), entity[i + 1], variables);
  }
  return variables;
}

double scaled_arrow_size(const DimensionVariables& variables) {
  return variables.arrow_size * (variables.scale == 0 ? 1 : variables.scale);
}

}  // namespace travo
