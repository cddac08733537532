// Setting up the state of one translation.
#include "translation/translation.h"

namespace travo {

Translation::Translation(const Options& options, StatusSink& status)
    : options(options), status(status), entity_names(kEntityNameCount, options.entity_names.data()) {
  reader.filtered_code = options.filtered_code;
  reader.real_precision = options.real_precision;
  reader.diverted_to = options.noncompatible_enabled ? &noncompatible_file : nullptr;
}

}  // namespace travo
