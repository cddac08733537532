// The process-wide run settings.
#include "run/options.h"

namespace travo {

Options options;

void reset_options() { options = Options(); }

}  // namespace travo
