// The one stop of a run: thrown where a translation cannot go on, caught
// and reported by the run driver.
#ifndef TRAVO_STREAM_FATAL_STOP_H_
#define TRAVO_STREAM_FATAL_STOP_H_

#include <string>

namespace travo {

enum class StopKind {
  kBeforeOutput,      // stopped before the CREATE file was written
  kOutputIncomplete,  // stopped with the CREATE file incomplete
};

struct FatalStop {
  StopKind kind;
  // The error as the console and the log show it after "ERROR - ".
  const char* message;
  // Lines that the console shows before the error, each ending in its
  // newline; empty when there are none.
  std::string diagnostic;
};

// Ends the translation with a FatalStop; the run driver shows the
// diagnostic and the error, logs it, warns that the new file is incomplete
// when `output_incomplete` is set, and ends the run. Does not return.
[[noreturn]] void fatal_error(bool output_incomplete, const char* message, std::string diagnostic = {});

}  // namespace travo

#endif  // TRAVO_STREAM_FATAL_STOP_H_
