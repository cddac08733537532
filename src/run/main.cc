// Entry point of the travo program.
#include <csignal>

#include "run/run_driver.h"
#include "run/stack_room.h"
#include "run/standard_streams.h"

int main(int argc, char** argv) {
  // Before anything is opened: a closed standard output must not become the
  // CREATE file's number and receive the console's text.
  if (!travo::open_missing_standard_streams()) return travo::kExitStopped;
  // A write to a pipe or socket whose reader has gone fails like any other
  // write and stops the run with its message, instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  travo::grow_stack_ahead();
  return travo::run_travo(argc, argv);
}
