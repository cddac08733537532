// One whole run of the translator, from the title screen to the exit status.
#ifndef TRAVO_RUN_RUN_DRIVER_H_
#define TRAVO_RUN_RUN_DRIVER_H_

namespace travo {

// Exit status of a completed run and of the two kinds of fatal stop.
constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;     // stopped before the CREATE file was written
constexpr int kExitIncomplete = 2;  // stopped with the CREATE file incomplete

// Forgets what the console remembers of an earlier run, so that a run
// starts as in a fresh process.
void reset_run_state();

// Runs one translation with the command-line words and returns the exit
// status: 0 after a completed run, non-zero after a fatal stop.
int run_travo(int argc, const char* const* argv);

}  // namespace travo

#endif  // TRAVO_RUN_RUN_DRIVER_H_
