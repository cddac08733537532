// The 8-character file-name field of the interactive prompts and the pause
// after the not-found line.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "run/console.h"
#include "run/keyboard.h"
#include "stream/fatal_stop.h"

namespace travo {
namespace {

constexpr std::size_t kFieldWidth = 8;
constexpr char kFieldTemplate[] = "        .DXF";  // 8 blanks and ".DXF"
constexpr int kEscape = 0x1B;
constexpr int kBackspace = 0x08;
// How long the rest of an escape sequence may take to arrive from a
// terminal; an escape key alone is followed by nothing.
constexpr int kSequenceWaitMs = 30;
// Codes in a row that are not keys of the field (NUL, control codes,
// blanks, bytes above 0x7F) after which the input is taken for something
// that is not a keyboard; far more than anyone types at one prompt.
constexpr int kMostIgnoredCodes = 4096;
// What the reads give instead of a code past that many.
constexpr int kNotKeys = -3;

}  // namespace

// Reads a key, counting it among the codes read since the last key of the
// field; once more than kMostIgnoredCodes were no keys, reads no more.
int Console::read_key(int wait_ms) {
  if (ignored_codes_++ > kMostIgnoredCodes) return kNotKeys;
  if (environment_.read_key) return environment_.read_key(wait_ms);
  return read_keyboard_key(STDIN_FILENO, wait_ms);
}

// Readies the keyboard and returns its erase key.
int Console::prepare_keys() {
  if (environment_.read_key) return environment_.erase_key;
  prepare_keyboard(STDIN_FILENO);
  return keyboard_erase_key(STDIN_FILENO);
}

// Reads the rest of a sequence that began with ESC and `introducer` ("["
// or "O"). Returns kEscape, which changes nothing, when the sequence is
// whole; a code that cannot belong to it is returned to be handled alone.
int Console::swallow_sequence(int introducer) {
  int key = read_key(kSequenceWaitMs);
  if (introducer == '[') {
    if (key == '[') key = read_key(kSequenceWaitMs);  // Linux console F1 to F5
    while (key >= 0x20 && key <= 0x3F) key = read_key(kSequenceWaitMs);
  }
  if (key == kNoKey || (key >= 0x40 && key <= 0x7E)) return kEscape;
  return key;
}

// The next key for the field: an escape sequence of an arrow or function
// key comes back as one kEscape; kNoKey never comes back.
int Console::next_field_key() {
  int key;
  do key = read_key(-1);
  while (key == kNoKey);
  while (key == kEscape) {
    key = read_key(kSequenceWaitMs);
    if (key == kNoKey) return kEscape;
    if (key == '[' || key == 'O') return swallow_sequence(key);
  }
  return key;
}

void Console::draw_field(const char* prompt, const std::string& field) {
  hide_cursor();
  write_formatted("%s%s%s", prompt, field.c_str(), kFieldTemplate + field.size());
  write_formatted("%s%s", prompt, field.c_str());
  show_cursor();
  flush();
}

void Console::edit_name_field(const char* prompt, std::string& field) {
  field.clear();
  const int erase = prepare_keys();
  bool first = true;
  ignored_codes_ = 0;
  for (;;) {
    draw_field(prompt, field);
    int key = next_field_key();
    if (key == kEndOfInput) fatal_error(false, "End of input: no file name entered.");
    if (key == kNotKeys) fatal_error(false, "Input holds no keys: no file name entered.");
    bool is_key = key == kEscape || key == '\r' || key == '\n' || key == kBackspace ||
                  (erase >= 0 && key == erase) || (key >= 0x21 && key <= 0x7F);
    if (is_key) ignored_codes_ = 0;
    bool skip_lf = first && key == '\n' && last_enter_was_cr_;
    first = false;
    if (skip_lf) continue;
    if ((erase >= 0 && key == erase) || key == kBackspace) {
      if (!field.empty()) field.pop_back();
    } else if (key >= 0x21 && key <= 0x7F) {
      if (field.size() < kFieldWidth) {
        field.push_back(static_cast<char>(key));
      } else {
        write("\a\a");
      }
    }
    if (key == '\r' || key == '\n') {
      last_enter_was_cr_ = key == '\r';
      return;
    }
  }
}

int Console::prompt_file_name(const char* prompt, std::string& name, const char* extension) {
  std::string field;
  edit_name_field(prompt, field);
  name = field + extension;
  return 0;
}

void Console::retry_pause() {
  flush();
  std::this_thread::sleep_for(std::chrono::milliseconds(environment_.retry_pause_ms));
}

}  // namespace travo
