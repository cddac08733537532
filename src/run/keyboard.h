// Keys from standard input, one code at a time: raw and unechoed when it is
// a terminal, byte by byte otherwise.
#ifndef TRAVO_RUN_KEYBOARD_H_
#define TRAVO_RUN_KEYBOARD_H_

namespace travo {

// Results of a key read besides a key code (0 to 255).
constexpr int kEndOfInput = -1;  // input closed, or the terminal's end-of-file key
constexpr int kNoKey = -2;       // no key came within the time allowed

// Reads one key from `fd`. On a terminal the first read switches it to raw,
// unechoed input (signal keys still work), and it stays so until
// `release_keyboard`; a terminal's end-of-file key (usually Ctrl-D) reads as
// kEndOfInput. With `wait_ms` >= 0 a terminal read gives up after that many
// milliseconds with kNoKey; on other input the read always waits.
int read_keyboard_key(int fd, int wait_ms);

// Switches a terminal on `fd` to raw keys now, so that keys typed before
// the first read are neither echoed nor held for a line end. Does nothing
// when `fd` is not a terminal.
void prepare_keyboard(int fd);

// The code of the terminal's erase key on `fd` (usually 0x7F), or -1 when
// `fd` is not a terminal or has no erase key.
int keyboard_erase_key(int fd);

// Gives the terminal back the modes it had before the first raw read and
// removes the signal handlers that would have done so. Safe to call when no
// terminal was changed.
void release_keyboard();

}  // namespace travo

#endif  // TRAVO_RUN_KEYBOARD_H_
