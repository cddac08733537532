// The one way a run ends on failure.
#ifndef TRAVO_RUN_FATAL_ERROR_H_
#define TRAVO_RUN_FATAL_ERROR_H_

namespace travo {

// Exit status of a completed run and of the two kinds of fatal stop.
constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;     // stopped before the CREATE file was written
constexpr int kExitIncomplete = 2;  // stopped with the CREATE file incomplete

// Thrown by fatal_error after the stop has been reported; main catches it,
// closes the files and ends the process with `status`.
struct FatalStop {
  int status;
};

// Shows "\nERROR - <message>\n", records it in the log when the log is
// enabled, warns that the new file is incomplete when `output_incomplete`
// is set, and unwinds to main. Does not return.
[[noreturn]] void fatal_error(bool output_incomplete, const char* message);

}  // namespace travo

#endif  // TRAVO_RUN_FATAL_ERROR_H_
