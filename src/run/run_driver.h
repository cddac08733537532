// One whole run of the translator, from the title screen to the exit status.
#ifndef TRAVO_RUN_RUN_DRIVER_H_
#define TRAVO_RUN_RUN_DRIVER_H_

namespace travo {

// Resets every subsystem's state, so that a run starts as a fresh process.
void reset_run_state();

// Runs one translation with the command-line words and returns the exit
// status: 0 after a completed run, non-zero after a fatal stop.
int run_travo(int argc, const char* const* argv);

}  // namespace travo

#endif  // TRAVO_RUN_RUN_DRIVER_H_
