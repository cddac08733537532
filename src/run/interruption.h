// Ctrl-C, SIGTERM and SIGHUP during a command-line run: the signal is
// noted, and the translation stops at its next status like a fatal error.
#ifndef TRAVO_RUN_INTERRUPTION_H_
#define TRAVO_RUN_INTERRUPTION_H_

#include <signal.h>

#include <string_view>

#include "stream/fatal_stop.h"
#include "translation/status_sink.h"

namespace travo {

// Exit status of a run ended by one of the signals.
constexpr int kExitInterrupted = 130;

// The error of such a run, after "ERROR - ".
extern const char kInterruptedMessage[];

// Catches SIGINT, SIGTERM and SIGHUP while it lives, and gives them back
// the actions they had when it goes. The first of them is only noted, for
// stop_if_interrupted; a second ends the process at once by the signal's
// own default action (for a run held up by a pipe that never delivers).
// Reads and writes under way when a signal comes go on as before. One at a
// time.
class CaughtEndingSignals {
 public:
  CaughtEndingSignals();
  // Also forgets a signal noted.
  ~CaughtEndingSignals();
  CaughtEndingSignals(const CaughtEndingSignals&) = delete;
  CaughtEndingSignals& operator=(const CaughtEndingSignals&) = delete;

 private:
  static constexpr int kCount = 3;
  struct sigaction previous_[kCount];
};

// Throws the stop of an interrupted run (kInterruptedMessage) when one of
// the signals was noted; does nothing otherwise.
void stop_if_interrupted(bool output_incomplete);

// True when one of the signals was noted.
bool interruption_noted();

// True for the stop thrown by stop_if_interrupted.
bool is_interruption(const FatalStop& stop);

// The status sink of the run: checks for a noted signal before passing
// each text on, so that a translation stops between two entities.
class InterruptibleStatus final : public StatusSink {
 public:
  explicit InterruptibleStatus(StatusSink& shown) : shown_(shown) {}
  void show_status(std::string_view text) override;

 private:
  StatusSink& shown_;
};

}  // namespace travo

#endif  // TRAVO_RUN_INTERRUPTION_H_
