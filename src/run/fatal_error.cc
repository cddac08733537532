// Reporting of fatal stops.
#include "run/fatal_error.h"

#include <string>

#include "run/console.h"
#include "run/file_names.h"
#include "translation/options.h"
#include "run/translation_log.h"

namespace travo {

void fatal_error(bool output_incomplete, const char* message) {
  // A thread translating ahead of the run only gives up its stretch; the
  // run meets the same stop itself and reports it.
  if (console_is_quiet()) throw FatalStop{output_incomplete ? kExitIncomplete : kExitStopped};
  std::string error_text = "\nERROR - ";
  error_text += message;
  error_text += '\n';
  console_write(error_text);
  if (options.log_enabled) append_log(logged_translate_name(), nullptr, error_text);
  if (output_incomplete) console_write("WARNING: NEW DXF FILE INCOMPLETE!\n");
  console_flush();
  throw FatalStop{output_incomplete ? kExitIncomplete : kExitStopped};
}

}  // namespace travo
