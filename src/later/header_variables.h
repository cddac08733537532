// The header variables that a Release 10 drawing has, and the names that
// some of them hold.
#ifndef TRAVO_LATER_HEADER_VARIABLES_H_
#define TRAVO_LATER_HEADER_VARIABLES_H_

#include <optional>
#include <string_view>

#include "translation/name_rules.h"

namespace travo {

// True for a variable that Release 10 wrote in its own drawings, or that
// Release 9 had and Release 10 kept or moved to its VPORT table (the view,
// snap and grid settings). Names are compared exactly.
bool is_release10_variable(std::string_view name);

// What kind of name the value of `variable` is, for the variables whose
// value names a layer, linetype, text style or block; nothing for others.
struct NamedValue {
  int code;
  NameKind kind;
};
std::optional<NamedValue> named_value(std::string_view variable);

}  // namespace travo

#endif  // TRAVO_LATER_HEADER_VARIABLES_H_
