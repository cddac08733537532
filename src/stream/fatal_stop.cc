// Raising the one stop of a run.
#include "stream/fatal_stop.h"

#include <utility>

namespace travo {

void fatal_error(bool output_incomplete, const char* message, std::string diagnostic) {
  throw FatalStop{output_incomplete ? StopKind::kOutputIncomplete : StopKind::kBeforeOutput, message,
                  std::move(diagnostic)};
}

}  // namespace travo
