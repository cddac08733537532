// Raw key reads from standard input, with the terminal's modes restored at
// the end of the run and on the signals that end or stop it.
#include "run/keyboard.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace travo {
namespace {

// Signals that end the process: the terminal is restored, then the signal
// is raised again with its default action.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT};
constexpr int kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The terminal whose modes were changed. Read by the signal handlers, so
// kept in plain process-wide variables.
struct RawTerminal {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};  // modes before the first raw read
  termios raw{};    // modes while keys are read
  bool stdout_terminal = false;
  struct sigaction previous[kSignalCount] {};
  struct sigaction previous_stop {};
};
RawTerminal terminal;

constexpr char kShowCursor[] = "\x1b[?25h";

void restore_modes() {
  tcsetattr(terminal.fd, TCSANOW, &terminal.saved);
  if (terminal.stdout_terminal) {
    ssize_t ignored = write(STDOUT_FILENO, kShowCursor, sizeof kShowCursor - 1);
    (void)ignored;
  }
}

void on_ending_signal(int signal_number) {
  if (terminal.active) restore_modes();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// Ctrl-Z: the shell gets its terminal back while the run is stopped, and
// keys are raw again when it goes on.
void on_stop_signal(int) {
  int saved_errno = errno;
  if (terminal.active) restore_modes();
  signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Continued.
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  sigemptyset(&again.sa_mask);
  sigaction(SIGTSTP, &again, nullptr);
  if (terminal.active) tcsetattr(terminal.fd, TCSANOW, &terminal.raw);
  errno = saved_errno;
}

void install_handlers() {
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kEndingSignals[i], &action, &terminal.previous[i]);
  }
  action.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &action, &terminal.previous_stop);
}

void remove_handlers() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kEndingSignals[i], &terminal.previous[i], nullptr);
  sigaction(SIGTSTP, &terminal.previous_stop, nullptr);
}

// Switches the terminal on `fd` to raw keys once. Returns false when `fd`
// is not a terminal.
bool make_raw(int fd) {
  if (terminal.active) return true;
  if (tcgetattr(fd, &terminal.saved) != 0) return false;
  terminal.fd = fd;
  terminal.stdout_terminal = isatty(STDOUT_FILENO) == 1;
  terminal.raw = terminal.saved;
  // Keys one at a time, not echoed, not edited by the terminal; Ctrl-C and
  // Ctrl-Z still send their signals.
  terminal.raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
  terminal.raw.c_iflag &= ~(IXON | ISTRIP);
  terminal.raw.c_cc[VMIN] = 1;
  terminal.raw.c_cc[VTIME] = 0;
  install_handlers();
  terminal.active = 1;
  tcsetattr(fd, TCSANOW, &terminal.raw);
  return true;
}

// Waits up to `wait_ms` for a byte on `fd`; true when one can be read.
bool key_waiting(int fd, int wait_ms) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    int n = poll(&p, 1, wait_ms);
    if (n >= 0) return n > 0;
    if (errno != EINTR) return true;  // let the read report the failure
  }
}

int read_byte(int fd) {
  unsigned char c;
  for (;;) {
    ssize_t n = read(fd, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return kEndOfInput;
  }
}

}  // namespace

int read_keyboard_key(int fd, int wait_ms) {
  if (!make_raw(fd)) return read_byte(fd);
  if (wait_ms >= 0 && !key_waiting(fd, wait_ms)) return kNoKey;
  int key = read_byte(fd);
  cc_t end_key = terminal.saved.c_cc[VEOF];
  if (key >= 0 && end_key != _POSIX_VDISABLE && key == end_key) return kEndOfInput;
  return key;
}

void prepare_keyboard(int fd) { make_raw(fd); }

int keyboard_erase_key(int fd) {
  termios modes;
  if (terminal.active && fd == terminal.fd) {
    modes = terminal.saved;
  } else if (tcgetattr(fd, &modes) != 0) {
    return -1;
  }
  cc_t erase = modes.c_cc[VERASE];
  return erase == _POSIX_VDISABLE ? -1 : erase;
}

void release_keyboard() {
  if (!terminal.active) return;
  tcsetattr(terminal.fd, TCSANOW, &terminal.saved);
  terminal.active = 0;
  remove_handlers();
}

}  // namespace travo
