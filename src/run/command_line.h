// Reading the command line: switches into the options, words into names.
#ifndef TRAVO_RUN_COMMAND_LINE_H_
#define TRAVO_RUN_COMMAND_LINE_H_

#include "run/file_names.h"
#include "translation/options.h"

namespace travo {

// What the command line asks for besides a translation.
enum class CommandAction { kTranslate, kHelp, kVersion };

// Looks for --help, -h, /? and --version, which are answered without a
// translation. The first such word decides.
CommandAction requested_action(int argc, const char* const* argv);

// A word that begins with "/" is a switch, unless it holds a further "/":
// then it is a path such as /home/user/plan.dxf.
bool is_switch_word(const char* word);

// Applies the switches of argv[1..] in order to `options` and takes the
// first two other words as the TRANSLATE and CREATE names. Returns 255 when
// a name word was found, 0 otherwise. The names must be empty on entry.
int parse_arguments(int argc, const char* const* argv, Options& options, FileNames& names);

}  // namespace travo

#endif  // TRAVO_RUN_COMMAND_LINE_H_
