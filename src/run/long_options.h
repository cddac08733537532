// The options that begin with "--" and take a drawing run beyond one file
// and its prompts: batch mode, the report and the non-compatible name.
#ifndef TRAVO_RUN_LONG_OPTIONS_H_
#define TRAVO_RUN_LONG_OPTIONS_H_

#include <string>
#include <vector>

namespace travo {

struct LongOptions {
  std::string out_dir;     // --out-dir DIR: batch mode into DIR
  int jobs = 0;            // --jobs N: drawings at once; 0 for the processors the run may use
  bool recursive = false;  // --recursive: subfolders of the folders named too
  std::string report;      // --report FILE: the JSON report
  std::string del;         // --del FILE: the non-compatible file's name
  // The words left: the switches and the names, in their order.
  std::vector<const char*> words;
};

// Takes the long options out of argv[1..] into `options`; every other
// word, and every word after "--" (which is kept), goes to options.words
// with argv[0] first. Returns an empty text, or the error the user sees
// ("--jobs needs a number from 1 to 256.").
std::string take_long_options(int argc, const char* const* argv, LongOptions& options);

}  // namespace travo

#endif  // TRAVO_RUN_LONG_OPTIONS_H_
