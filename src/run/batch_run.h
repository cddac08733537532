// Batch mode: every drawing named on the command line translated into one
// output folder, several at once, with a line for each and a summary.
#ifndef TRAVO_RUN_BATCH_RUN_H_
#define TRAVO_RUN_BATCH_RUN_H_

#include "run/long_options.h"

namespace travo {

struct RunEnvironment;

// Exit status of a batch in which some drawing was not completed.
constexpr int kExitSomeFailed = 2;

// Runs the batch that `options` (out_dir set) describe, its switches and
// names in options.words, and returns the exit status: 0 when every drawing
// was completed, 2 when one or more were not, 1 when none could start (no
// drawings, two with one output name, an output folder that cannot be
// made), 130 after Ctrl-C, SIGTERM or SIGHUP.
int run_batch(const LongOptions& options, const RunEnvironment& environment);

}  // namespace travo

#endif  // TRAVO_RUN_BATCH_RUN_H_
