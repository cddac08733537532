// Entry point of the travo program.
#include <csignal>

#include "run/run_driver.h"

int main(int argc, char** argv) {
  // A write to a pipe or socket whose reader has gone fails like any other
  // write and stops the run with its message, instead of killing the process.
  std::signal(SIGPIPE, SIG_IGN);
  return travo::run_travo(argc, argv);
}
