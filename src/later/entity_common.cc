// The groups that converted entities take over, and finite numbers read.
#include "later/entity_common.h"

#include <cmath>
#include <cstdlib>

namespace travo {

// Copies layer, linetype and colour as stored text, and reads reals through one strtod parser that
// the record overload reaches after finding its group.
void write_entity_start(const EntityRecord& entity, std::string_view name, LaterOutput& out) {
  out.group(0, name);
  const Group* layer = entity.find(8);
  out.group(8, layer != nullptr ? std::string_view(layer->value()) : std::string_view("0"));
  for (int code : {6, 62}) {
    if (const Group* group = entity.find(code)) out.group(code, group->value());
  }
}

bool finite_real(const EntityRecord& entity, int code, double& value) {
  const Group* group = entity.find(code);
  return group != nullptr && finite_real(*group, value);
}

bool finite_real(const Group& group, double& value) {
  const char* text = group.value().c_str();
  char* end = nullptr;
  double read = std::strtod(text, &end);
  // strtod leaves end at text when it finds no number, as in an empty value; it also accepts "nan"
  // and "inf", which isfinite turns away.
  if (end == text || !std::isfinite(read)) return false;
  value = read;
  return true;
}

}  // namespace travo
