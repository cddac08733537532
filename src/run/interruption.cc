// Noting the signals that end a command-line run, and the stop they cause.
#include "run/interruption.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace travo {

const char kInterruptedMessage[] = "Interrupted by signal.";

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal noted, 0 for none. Written by the handler, so a process-wide
// flag of the one type a handler may set.
volatile sig_atomic_t noted_signal = 0;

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

CaughtEndingSignals::CaughtEndingSignals() {
  static_assert(sizeof kEndingSignals / sizeof kEndingSignals[0] == kCount);
  noted_signal = 0;
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  // Calls under way go on, so that no read or write fails half-done.
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < kCount; ++i) sigaction(kEndingSignals[i], &action, &previous_[i]);
}

CaughtEndingSignals::~CaughtEndingSignals() {
  for (int i = 0; i < kCount; ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
  noted_signal = 0;
}

void stop_if_interrupted(bool output_incomplete) {
  if (noted_signal != 0) fatal_error(output_incomplete, kInterruptedMessage);
}

bool interruption_noted() { return noted_signal != 0; }

bool is_interruption(const FatalStop& stop) { return std::strcmp(stop.message, kInterruptedMessage) == 0; }

void InterruptibleStatus::show_status(std::string_view text) {
  stop_if_interrupted(true);
  shown_.show_status(text);
}

}  // namespace travo
