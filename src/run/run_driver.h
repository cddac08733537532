// One whole run of the translator, from the title screen to the exit status.
#ifndef TRAVO_RUN_RUN_DRIVER_H_
#define TRAVO_RUN_RUN_DRIVER_H_

#include "run/console.h"
#include "run/drawing_report.h"
#include "run/file_names.h"
#include "run/translation_log.h"
#include "sections/parallel_entities.h"
#include "translation/options.h"

namespace travo {

// Exit status of a completed run and of the two kinds of fatal stop.
constexpr int kExitCompleted = 0;
constexpr int kExitStopped = 1;     // stopped before the CREATE file was written
constexpr int kExitIncomplete = 2;  // stopped with the CREATE file incomplete

// Where a run meets the world besides its files: the console and keyboard,
// the log, and the processors it may share the work with.
struct RunEnvironment {
  ConsoleEnvironment console;
  LogEnvironment log;
  ParallelSettings parallel;
};

// Runs one translation with the command-line words and returns the exit
// status: 0 after a completed run, non-zero after a fatal stop. Every run
// starts afresh, as a new process would.
int run_travo(int argc, const char* const* argv, const RunEnvironment& environment = RunEnvironment());

// Translates names.translate_name into names.create_name as a run with
// both names on the command line does, on `console`, and returns its exit
// status; `names` is left with the names used. With a `report`, the
// translation's notes, names, input, outcome and time go there.
int translate_drawing(const Options& options, FileNames& names, const RunEnvironment& environment,
                      Console& console, DrawingReport* report);

}  // namespace travo

#endif  // TRAVO_RUN_RUN_DRIVER_H_
