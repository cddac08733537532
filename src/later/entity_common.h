// What a converted entity takes over from the entity it stands for (its
// layer, linetype and colour), and its values read as finite numbers.
#ifndef TRAVO_LATER_ENTITY_COMMON_H_
#define TRAVO_LATER_ENTITY_COMMON_H_

#include "later/entity_record.h"
#include "later/later_output.h"

namespace travo {

// Writes "0" and `name`, then the layer (group 8, "0" when the entity has
// none) and, where the entity has them, its linetype (6) and colour (62),
// as the entity holds them.
void write_entity_start(const EntityRecord& entity, std::string_view name, LaterOutput& out);

// Reads the real of the first group with `code`; false, `value`
// untouched, when there is no such group or its value is not a finite
// number.
bool finite_real(const EntityRecord& entity, int code, double& value);

// Reads the value of `group` as a real; false, `value` untouched, when it
// is not a finite number.
bool finite_real(const Group& group, double& value);

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_COMMON_H_
