// The process-wide run settings.
#include "translation/options.h"

namespace travo {

Options options;

void reset_options() { options = Options(); }

}  // namespace travo
