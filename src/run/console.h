// Everything the program shows on the console: the title screen, the
// status line, the file-name prompts and plain message lines.
#ifndef TRAVO_RUN_CONSOLE_H_
#define TRAVO_RUN_CONSOLE_H_

#include <string>
#include <string_view>

namespace travo {

// Where console output goes and where keys come from. Tests point these at
// memory; they are not reset between runs.
struct ConsoleEnvironment {
  // When set, console output is appended here instead of standard output.
  std::string* capture = nullptr;
  // Keys for the name fields, one at a time; -1 at the end of input. When
  // unset, keys are read from standard input.
  int (*read_key)() = nullptr;
  // Milliseconds of the pause after the not-found line.
  int retry_pause_ms = 400;
};
extern ConsoleEnvironment console_environment;

// Writes text to the console as it is.
void console_write(std::string_view text);
// Writes formatted text to the console.
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Sends what is pending to the terminal or pipe.
void console_flush();
// Leaves the terminal as it was found (cursor shown, modes restored).
void console_finish();

// Clears the screen and draws the title box and the tagline.
void show_banner();

// Redraws the status line with `text`, cut at its first line end.
void show_status(std::string_view text);

void hide_cursor();
void show_cursor();

// Lets the user fill an 8-character name field after `prompt`, then sets
// `name` to the entered text followed by `extension`. Returns 0.
int prompt_file_name(const char* prompt, std::string& name, const char* extension);

// Edits `field` (0 to 8 characters) after `prompt` until Enter.
void edit_name_field(const char* prompt, std::string& field);

// Waits the short pause that follows the not-found line.
void retry_pause();

}  // namespace travo

#endif  // TRAVO_RUN_CONSOLE_H_
