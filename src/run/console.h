// Everything the program shows on the console: the title screen, the
// status line, the file-name prompts and plain message lines.
#ifndef TRAVO_RUN_CONSOLE_H_
#define TRAVO_RUN_CONSOLE_H_

#include <string>
#include <string_view>

#include "translation/status_sink.h"

namespace travo {

// Where console output goes, where keys come from and how often the status
// line is redrawn. Tests point these at memory; they are not reset between
// runs.
struct ConsoleEnvironment {
  // When set, console output is appended here instead of standard output,
  // and no terminal control sequences are written.
  std::string* capture = nullptr;
  // Keys for the name fields, one code at a time; kEndOfInput at the end of
  // input, kNoKey when no key came within `wait_ms` (>= 0; -1 waits for
  // ever). When unset, keys are read from standard input.
  int (*read_key)(int wait_ms) = nullptr;
  // With `read_key`: the code that erases like backspace, or -1 for none.
  int erase_key = -1;
  // Milliseconds of the pause after the not-found line.
  int retry_pause_ms = 400;
  // Least milliseconds between two redraws of the status line; 0 redraws
  // at every change.
  int status_interval_ms = 50;
  // Milliseconds of a steady clock for the status line; unset, the system's.
  long long (*clock_ms)() = nullptr;
};
extern ConsoleEnvironment console_environment;

// Writes text to the console as it is. A status line not yet drawn is drawn
// first, so that messages follow it as they would on a screen that showed
// every status.
void console_write(std::string_view text);
// Writes formatted text to the console, as console_write.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Draws a pending status line and sends what is buffered to the terminal or
// pipe.
void console_flush();
// Leaves the console as it was found: the last status drawn, the cursor
// shown, the keyboard's modes restored, everything flushed.
void console_finish();
// Forgets the status line and the last Enter key, as at the start of a run.
void reset_console();

// Clears the screen (on a terminal only) and draws the title box and the
// tagline.
void show_banner();

// Redraws the status line with `text`, cut at its first line end: 65
// columns of "Translating:" and blanks, then the text from column 44. The
// text is cut to 35 characters, so that the line fits 79 columns, and a
// character outside " " to "~" is shown as "?". Redraws come at most every
// `status_interval_ms`; one left out is drawn before any other console
// output and at the end, and a redraw after left-out ones leaves the screen
// line exactly as drawing all of them would have (the tail of a long text
// beyond column 64 stays, as the blanking does not reach it).
void show_status(std::string_view text);

// The status sink of the run: the console's status line.
class ConsoleStatus : public StatusSink {
 public:
  void show_status(std::string_view text) override;
};

// Hide and show the text cursor; nothing is written unless standard output
// is a terminal.
void hide_cursor();
void show_cursor();

// Lets the user fill an 8-character name field after `prompt`, then sets
// `name` to the entered text followed by `extension`. Returns 0.
int prompt_file_name(const char* prompt, std::string& name, const char* extension);

// Edits `field` (emptied first, then 0 to 8 characters) after `prompt`
// until Enter (CR or LF; the LF of a CR LF pair that ended the field before
// is skipped). Codes 0x21 to 0x7F are field characters, except the erase
// key; 0x08 and the erase key remove the last character; a ninth character
// rings the bell twice and is dropped; an escape sequence (ESC [ ... final,
// ESC O x) counts as one code that changes nothing. The erase key is the
// terminal's (usually 0x7F) when keys come from a terminal, none when they
// come from a pipe or file. At the end of input the run stops through
// a FatalStop.
void edit_name_field(const char* prompt, std::string& field);

// Waits the short pause that follows the not-found line.
void retry_pause();

}  // namespace travo

#endif  // TRAVO_RUN_CONSOLE_H_
