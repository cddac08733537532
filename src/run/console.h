// Everything the program shows on the console: the title screen, the
// status line, the file-name prompts and plain message lines.
#ifndef TRAVO_RUN_CONSOLE_H_
#define TRAVO_RUN_CONSOLE_H_

#include <climits>
#include <string>
#include <string_view>

#include "translation/status_sink.h"

namespace travo {

// Where console output goes, where keys come from and how often the status
// line is redrawn. Tests point these at memory.
struct ConsoleEnvironment {
  // When set, console output is appended here instead of standard output,
  // and no terminal control sequences are written.
  std::string* capture = nullptr;
  // When set (and nothing is captured), console output goes to standard
  // error, with no terminal control sequences: standard output carries the
  // CREATE file.
  bool to_standard_error = false;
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
// The console of one run: what it has shown of the status line and of the
// last name field, over the environment it was given, which must outlive it.
class Console final : public StatusSink {
 public:
  explicit Console(const ConsoleEnvironment& environment) : environment_(environment) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes text to the console as it is. A status line not yet drawn is
  // drawn first, so that messages follow it as they would on a screen that
  // showed every status.
  void write(std::string_view text);
  // Writes lines that hold bytes of the drawing, as write does, with each
  // character outside " " to "~" but the line ends shown as "?", as in the
  // status line.
  void write_drawing_text(std::string_view text);
  // Writes a warning to the console, and to standard error as well unless
  // that is where the console's text goes already (the same file or
  // terminal) or the console is captured.
  void warn(std::string_view text);
  // Writes formatted text to the console, as write.
  void write_formatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Draws a pending status line and sends what is buffered to the terminal
  // or pipe.
  void flush();
  // Leaves the console as it was found: the last status drawn, the cursor
  // shown, the keyboard's modes restored, everything flushed.
  void finish();

  // Clears the screen (on a terminal only) and draws the title box and the
  // tagline.
  void show_banner();

  // Redraws the status line with `text`, cut at its first line end: 65
  // columns of "Translating:" and blanks, then the text from column 44. The
  // text is cut to 35 characters, so that the line fits 79 columns, and a
  // character outside " " to "~" is shown as "?". Redraws come at most
  // every `status_interval_ms`; one left out is drawn before any other
  // console output and at the end, and a redraw after left-out ones leaves
  // the screen line exactly as drawing all of them would have (the tail of
  // a long text beyond column 64 stays, as the blanking does not reach it).
  // With an interval, the clock is looked at for every fourth status that
  // could draw, so that a redraw due may come up to three statuses late.
  void show_status(std::string_view text) override;

  // Hide and show the text cursor; nothing is written unless standard
  // output is a terminal.
  void hide_cursor();
  void show_cursor();

  // Lets the user fill an 8-character name field after `prompt`, then sets
  // `name` to the entered text followed by `extension`. Returns 0.
  int prompt_file_name(const char* prompt, std::string& name, const char* extension);

  // Edits `field` (emptied first, then 0 to 8 characters) after `prompt`
  // until Enter (CR or LF; the LF of a CR LF pair that ended the field
  // before is skipped). Codes 0x21 to 0x7F are field characters, except the
  // erase key; 0x08 and the erase key remove the last character; a ninth
  // character rings the bell twice and is dropped; an escape sequence (ESC
  // [ ... final, ESC O x) counts as one code that changes nothing. The erase
  // key is the terminal's (usually 0x7F) when keys come from a terminal,
  // none when they come from a pipe or file. At the end of input, and after
  // more than 4096 codes in a row that are none of these keys (a stream of
  // NUL bytes, say), the run stops with a FatalStop.
  void edit_name_field(const char* prompt, std::string& field);

  // Waits the short pause that follows the not-found line.
  void retry_pause();

 private:
  static constexpr int kLineColumns = 79;
  static constexpr int kMaxShown = static_cast<int>(kStatusShown);

  // Between two redraws at least status_interval_ms pass, which at the rate
  // of entities is thousands of statuses: looking at the clock for every
  // fourth of them draws at most three statuses late and costs a quarter.
  static constexpr int kStatusesPerClockLook = 4;

  // The status line as a screen that showed every status would show it.
  struct StatusLine {
    // The line's columns written by status texts since the last other
    // output; those up to column 64 only once compose_status_screen has
    // made them.
    char screen[kLineColumns];
    int screen_width = 0;
    // The latest text, cut and made printable.
    char text[kMaxShown];
    int text_length = 0;
    bool has_text = false;  // a status was shown since the last other output
    bool pending = false;   // the latest text is not drawn yet
    bool skipped = false;   // an earlier text was left out since the last draw
    long long last_draw_ms = LLONG_MIN / 2;
    // Statuses that could have drawn since the clock was last looked at;
    // the first status looks at once.
    int unclocked = kStatusesPerClockLook - 1;
  };

  bool is_terminal() const;
  bool shows_as_latest(std::string_view text) const;
  bool take_status_text(std::string_view text);
  void compose_status_screen();
  // Writes to the console without drawing a pending status line first.
  void write_out(std::string_view text);
  void flush_out();
  long long now_ms() const;
  void draw_status();
  void settle_status();
  void leave_status_line();

  int read_key(int wait_ms);
  int prepare_keys();
  int swallow_sequence(int introducer);
  int next_field_key();
  void draw_field(const char* prompt, const std::string& field);

  const ConsoleEnvironment& environment_;
  StatusLine status_;
  // Set when the last field ended with CR, so that the LF of a CR LF pair
  // does not end the next field at once.
  bool last_enter_was_cr_ = false;
  // Codes read since the last key of the field being edited.
  int ignored_codes_ = 0;
};

}  // namespace travo

#endif  // TRAVO_RUN_CONSOLE_H_
