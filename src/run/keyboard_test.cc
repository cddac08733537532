// Tests of raw key reads on a pseudo-terminal and on a pipe.
#include "run/keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace travo {
namespace {

// A pseudo-terminal pair in its default modes, closed at the end.
class PtyPair {
 public:
  PtyPair() {
    // With both descriptors at -1, ok() is false and the destructor closes nothing.
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) master_ = slave_ = -1;
  }
  ~PtyPair() {
    // The modes must be put back while the slave is still open. The raw state is process-wide, so
    // leaving it active would make the next test's first read skip switching its own terminal.
    release_keyboard();
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  bool ok() const { return master_ >= 0; }
  int master() const { return master_; }
  int slave() const { return slave_; }
  // Bytes written to the master arrive as typed input on the slave. The function returns void
  // because ASSERT_EQ needs that.
  void type(const char* keys) {
    ASSERT_EQ(static_cast<ssize_t>(std::strlen(keys)), write(master_, keys, std::strlen(keys)));
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(Keyboard, TerminalKeysComeRawUnechoedAndModesComeBack) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  termios before;
  ASSERT_EQ(0, tcgetattr(pty.slave(), &before));
  // Typed while the terminal is still in its default line mode, with no line end; the switch to
  // raw must not discard these keys.
  pty.type("ab");
  EXPECT_EQ('a', read_keyboard_key(pty.slave(), -1)) << "no line end needed";
  termios during;
  ASSERT_EQ(0, tcgetattr(pty.slave(), &during));
  EXPECT_EQ(0u, during.c_lflag & (ICANON | ECHO));
  EXPECT_NE(0u, during.c_lflag & ISIG) << "Ctrl-C still interrupts";
  EXPECT_EQ('b', read_keyboard_key(pty.slave(), -1));
  // Both typed keys have been read, so the wait of 10 ms runs out.
  EXPECT_EQ(kNoKey, read_keyboard_key(pty.slave(), 10));
  // In raw mode 0x04 arrives as an ordinary byte; it reads as the end because it equals the
  // end-of-file key in the saved modes.
  pty.type("\x04");
  EXPECT_EQ(kEndOfInput, read_keyboard_key(pty.slave(), -1)) << "the end-of-file key";
  release_keyboard();
  termios after;
  ASSERT_EQ(0, tcgetattr(pty.slave(), &after));
  EXPECT_TRUE(same_modes(before, after));
}

TEST(Keyboard, EraseKeyIsTheTerminals) {
  PtyPair pty;
  ASSERT_TRUE(pty.ok());
  termios modes;
  ASSERT_EQ(0, tcgetattr(pty.slave(), &modes));
  // Two different values show that the key is taken from the terminal's modes and is not a fixed
  // code.
  for (cc_t erase : {cc_t{0x7F}, cc_t{0x08}}) {
    modes.c_cc[VERASE] = erase;
    ASSERT_EQ(0, tcsetattr(pty.slave(), TCSANOW, &modes));
    EXPECT_EQ(erase, keyboard_erase_key(pty.slave()));
  }
  int p[2];
  ASSERT_EQ(0, pipe(p));
  EXPECT_EQ(-1, keyboard_erase_key(p[0])) << "a pipe has no erase key";
  close(p[0]);
  close(p[1]);
}

TEST(Keyboard, PipeGivesBytesThenTheEnd) {
  int p[2];
  ASSERT_EQ(0, pipe(p));
  ASSERT_EQ(4, write(p[1], "a\x04\x7f\n", 4));
  // With the write end closed, the read after the fourth byte finds the end of input instead of
  // waiting.
  close(p[1]);
  EXPECT_EQ('a', read_keyboard_key(p[0], -1));
  EXPECT_EQ(0x04, read_keyboard_key(p[0], 10)) << "Ctrl-D is a byte like any other";
  EXPECT_EQ(0x7F, read_keyboard_key(p[0], -1));
  EXPECT_EQ('\n', read_keyboard_key(p[0], -1));
  EXPECT_EQ(kEndOfInput, read_keyboard_key(p[0], -1));
  close(p[0]);
}

}  // namespace
}  // namespace travo
