// Noting the signals that end a command-line run, and the stop they cause.
#include "run/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace travo {

const char kInterruptedMessage[] = "Interrupted by signal.";

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The signal noted, 0 for none. Written by the handler, so a plain
// process-wide flag of the one type a handler may set.
volatile sig_atomic_t noted_signal = 0;

// The actions the signals had before catch_ending_signals; touched only
// outside the handler.
struct sigaction previous_actions[kSignalCount];
bool caught = false;

constexpr char kShowCursor[] = "\x1b[?25h";

void on_ending_signal(int signal_number) {
  if (noted_signal == 0) {
    noted_signal = signal_number;
    return;
  }
  // A second signal: the run has not reached a point where it could stop.
  if (isatty(STDOUT_FILENO) == 1) {
    ssize_t ignored = write(STDOUT_FILENO, kShowCursor, sizeof kShowCursor - 1);
    (void)ignored;
  }
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

}  // namespace

void catch_ending_signals() {
  if (caught) return;
  noted_signal = 0;
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  // Reads and writes under way go on, so that no call fails half-done.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kEndingSignals[i], &action, &previous_actions[i]);
  caught = true;
}

void release_ending_signals() {
  if (!caught) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kEndingSignals[i], &previous_actions[i], nullptr);
  caught = false;
  noted_signal = 0;
}

void stop_if_interrupted(bool output_incomplete) {
  if (noted_signal != 0) fatal_error(output_incomplete, kInterruptedMessage);
}

bool is_interruption(const FatalStop& stop) { return std::strcmp(stop.message, kInterruptedMessage) == 0; }

void InterruptibleStatus::show_status(std::string_view text) {
  stop_if_interrupted(true);
  shown_.show_status(text);
}

}  // namespace travo
