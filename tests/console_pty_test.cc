// Runs the travo program on a pseudo-terminal, as a user at a terminal
// would: title screen, prompts and their keys, status line, end of input,
// signals, and the terminal's modes after the run. Also with pipes, as a
// script would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "run/console.h"
#include "tests/terminal_screen.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Drives the travo binary through a pseudo-terminal with PtyRun, which gathers what the program
// writes and sends keys once the terminal's echo is off. A typical test waits for a prompt with
// read_until, types, and ends with wait_exit, which also collects the remaining output; checks on
// the whole output, the parsed screen and the terminal's modes come after that. run_with_pipes
// covers runs from a script, without a terminal. Each run works in a temporary folder of its own,
// so files and logs found there come from that run.
constexpr int kTimeoutMs = 10000;
// A small complete drawing: a header naming AC1006 and one LINE from (0, 0, 0) to (1, 1, 2).
const std::string kDrawing =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1006\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
    " 11\n1.0\n 21\n1.0\n 31\n2.0\n  0\nENDSEC\n  0\nEOF\n";
// The CR at the front takes the cursor back to the first column. Comparisons with a parsed screen
// row drop it with substr(1).
const std::string kTranslatePrompt = "\r                     DXF file to translate: ";
const std::string kCreatePrompt = "\r                        DXF file to create: ";
const std::string kNotFound = "\r                      **DXF FILE NOT FOUND, TRY AGAIN** ";
// Wipes an older status: 31 blanks, the 12 characters of "Translating:" and 22 more blanks make 65
// columns, after which kStatusPrefix starts the same line again.
const std::string kBlanking = "\r" + std::string(31, ' ') + "Translating:" + std::string(22, ' ');
const std::string kStatusPrefix = "\r" + std::string(31, ' ') + "Translating: ";

// Terminal modes as a fresh pseudo-terminal has them.
termios fresh_modes() {
  int master, slave;
  termios modes{};
  // The terminal is opened only to be asked for its modes. If that fails, the zeroed modes are
  // returned.
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    tcgetattr(slave, &modes);
    close(master);
    close(slave);
  }
  return modes;
}

// Compares the flag words and control characters one by one. The speeds and line discipline are
// left out, and comparing the whole struct as bytes could also trip over padding.
bool same_modes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

long long elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

// The travo program running on a pseudo-terminal of 80 by 25 in `dir`.
class PtyRun {
 public:
  // forkpty makes the new terminal the child's controlling terminal and its standard input, output
  // and error, in the modes of `modes_`. These therefore count as the modes before the run. The
  // size is given as rows, then columns.
  PtyRun(const TempDir& dir, const std::vector<std::string>& args) : modes_(fresh_modes()) {
    winsize size{25, 80, 0, 0};
    pid_ = forkpty(&master_, nullptr, &modes_, &size);
    if (pid_ == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(126);
      std::vector<char*> argv = {const_cast<char*>("travo")};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(TRAVO_BINARY, argv.data());
      _exit(127);
    }
  }
  ~PtyRun() {
    // Ends a program that a failed assertion left running. Once it has been reaped its pid may
    // belong to another process, hence the test of `exited_`.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }

  bool started() const { return pid_ > 0; }
  const std::string& output() const { return output_; }
  const termios& modes_before() const { return modes_; }

  // Reads until `text` has appeared after position `from` of the output;
  // returns false after the time-out or when the program has gone.
  bool read_until(const std::string& text, std::size_t from = 0) {
    auto start = std::chrono::steady_clock::now();
    while (output_.find(text, from) == std::string::npos) {
      if (elapsed_ms(start) > kTimeoutMs || !read_some(100)) {
        if (output_.find(text, from) != std::string::npos) return true;
        // Silence for 100 ms is no reason to stop, as the program may be busy; only the time-out
        // or its end is.
        if (elapsed_ms(start) > kTimeoutMs || exited_or_gone()) return false;
      }
    }
    return true;
  }

  // Waits until the program has switched its terminal to unechoed keys.
  bool wait_for_raw_keys() {
    auto start = std::chrono::steady_clock::now();
    while (elapsed_ms(start) < kTimeoutMs) {
      termios now;
      // Asking the master end gives the modes the program has set on its own end, as the pair
      // shares them. Output is read between the looks, so that a program with much to write does
      // not block before it gets to its prompt.
      if (tcgetattr(master_, &now) == 0 && (now.c_lflag & ECHO) == 0) return true;
      read_some(10);
    }
    return false;
  }

  void type(std::string_view keys) {
    // Keys sent earlier could be echoed by the terminal itself and be mistaken for the program's
    // output. A failed ASSERT here returns from this method only; the calling test goes on.
    ASSERT_TRUE(wait_for_raw_keys());
    ASSERT_EQ(static_cast<ssize_t>(keys.size()), write(master_, keys.data(), keys.size()));
  }

  // Reads the rest of the output and waits for the end; returns the wait
  // status, or -1 after the time-out.
  int wait_exit() {
    auto start = std::chrono::steady_clock::now();
    while (elapsed_ms(start) < kTimeoutMs) {
      // Reading goes on while waiting, because a program blocked on a full terminal buffer would
      // not end.
      read_some(20);
      if (exited_or_gone()) {
        // The program has gone, but its last output may still lie in the terminal's buffer; reads
        // until nothing comes for 20 ms.
        while (read_some(20)) {
        }
        return status_;
      }
    }
    return -1;
  }

  // The terminal's modes now (the pseudo-terminal outlives the program).
  termios modes_now() const {
    // Needs the master end to be open: after close_terminal() the call fails and zeroed modes come
    // back.
    termios now{};
    tcgetattr(master_, &now);
    return now;
  }

  void close_terminal() {
    // Closing the master end hangs up the terminal, as when a user closes the window. The -1 keeps
    // read_some and the destructor away from the closed descriptor.
    close(master_);
    master_ = -1;
  }
  void signal(int number) { kill(pid_, number); }

 private:
  // Reads what comes within `wait_ms`; false when nothing came.
  bool read_some(int wait_ms) {
    if (master_ < 0) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, wait_ms) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    // On Linux reading the master fails once the program's end is closed. That counts as nothing
    // having come; callers ask exited_or_gone() to tell silence from the end.
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  // Reaps the program at most once and keeps its wait status, since waitpid cannot report the same
  // child twice.
  bool exited_or_gone() {
    if (exited_) return true;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = status;
    }
    return exited_;
  }

  termios modes_;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string output_;
};

// The title screen as the program draws it on a terminal, after the screen
// is cleared, with the terminal's CR LF line ends.
std::string expected_title_screen() {
  std::string box;
  ConsoleEnvironment environment;
  // The box is drawn by the program's own Console into a string, so a change to its wording does
  // not fail the test. What is pinned is the clearing before it and that it arrives whole.
  environment.capture = &box;
  Console(environment).show_banner();
  std::string shown = "\x1b[H\x1b[2J";
  for (char c : box) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return shown;
}

// Gives -1 for a program ended by a signal, and also for the -1 that wait_exit returns on a
// time-out, which does not read as a normal exit.
int exit_status(int wait_status) { return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1; }

TEST(ConsolePty, InteractiveRunShowsTheScreensAndTranslates) {
  TempDir dir;
  write_file(dir.file("in.dxf"), kDrawing);
  PtyRun run(dir, {});
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.read_until(kTranslatePrompt)) << run.output();
  run.type("in\r");
  ASSERT_TRUE(run.read_until(kCreatePrompt)) << run.output();
  run.type("out\r");
  int status = run.wait_exit();
  ASSERT_EQ(0, exit_status(status)) << run.output();
  EXPECT_TRUE(file_exists(dir.file("out.DXF")));
  EXPECT_TRUE(file_exists(dir.file("out.del")));
  EXPECT_TRUE(same_modes(run.modes_before(), run.modes_now())) << "terminal modes restored";

  const std::string& out = run.output();
  EXPECT_EQ(0u, out.find(expected_title_screen())) << "title screen first, exactly";
  // One unbroken string: hide the cursor, wipe the line, draw the first section name, show the
  // cursor.
  EXPECT_NE(std::string::npos, out.find("\x1b[?25l" + kBlanking + kStatusPrefix + "HEADER\x1b[?25h"))
      << "the first status is drawn at once, exactly";
  // The sequence that shows the cursor is 6 bytes long, so its last occurrence has to start 6
  // bytes before the end.
  EXPECT_EQ(out.size() - 6, out.rfind("\x1b[?25h")) << "ends with the cursor shown";

  TerminalScreen screen;
  screen.feed(out);
  // The name field is 8 wide, so "in" is followed by 6 blanks before its extension.
  EXPECT_EQ(kTranslatePrompt.substr(1) + "in      .DXF", screen.row(12));
  EXPECT_EQ(kCreatePrompt.substr(1) + "out     .DXF", screen.row(13));
  EXPECT_EQ(kStatusPrefix.substr(1) + "EOF", screen.row(14));
  EXPECT_EQ("", screen.row(15));
  EXPECT_EQ("TRAVO translation COMPLETE, OUT.DXF ready for AutoCAD Release 9 processing.", screen.row(16));
  EXPECT_EQ(17u, screen.cursor_row());
}

TEST(ConsolePty, NineKeysThenNotFoundThenFound) {
  TempDir dir;
  write_file(dir.file("in.dxf"), kDrawing);
  PtyRun run(dir, {});
  ASSERT_TRUE(run.read_until(kTranslatePrompt));
  run.type("ABCDEFGHI");
  // The field holds 8 characters, so the ninth key is refused with two bells.
  ASSERT_TRUE(run.read_until("\a\a")) << run.output();
  // Searched from the bells on, because the same text may already stand in the output before them.
  ASSERT_TRUE(run.read_until(kTranslatePrompt + "ABCDEFGH", run.output().find("\a\a")));
  run.type("\r");
  ASSERT_TRUE(run.read_until(kNotFound)) << run.output();
  std::size_t after = run.output().find(kNotFound);
  // The prompt appears twice in a row: drawn with a blank field of 8, then again without it, which
  // leaves the cursor at the start of the field.
  ASSERT_TRUE(run.read_until(kTranslatePrompt + "        .DXF" + kTranslatePrompt, after))
      << "asked again with an empty field";
  run.type("in\r");
  ASSERT_TRUE(run.read_until(kCreatePrompt));
  run.type("out\r");
  EXPECT_EQ(0, exit_status(run.wait_exit())) << run.output();
  EXPECT_TRUE(file_exists(dir.file("out.DXF")));
  EXPECT_NE(std::string::npos,
            read_file(dir.file("travo.log")).find("OUT.DXF . . translated from . . IN.DXF"));
}

TEST(ConsolePty, FieldKeysMakeTheNames) {
  struct Case {
    const char* name;
    std::string translate_keys;
    std::string create_keys;
    const char* drawing_file;  // where the drawing lies
    const char* created;       // the CREATE file that must appear
    const char* logged;        // "CREATE . . translated from . . TRANSLATE"
    std::string create_row;    // the screen's line of the create prompt
  };
  const std::string create_out = kCreatePrompt.substr(1) + "out     .DXF";
  // The key sequences stand before, between and after letters, so a byte of one leaking into a
  // field would change the file name. An empty field still gets its extension, which leaves ".DXF"
  // as the whole name. The last case names a folder that does not exist in the fresh directory,
  // and the run is expected to create REL_9.DXF in its place.
  const Case cases[] = {
      {"backspace", "inx\b\r", "outq\b\r", "in.dxf", "out.DXF", "OUT.DXF . . translated from . . IN.DXF",
       create_out},
      {"erase key", "inx\x7f\r", "outq\x7f\r", "in.dxf", "out.DXF", "OUT.DXF . . translated from . . IN.DXF",
       create_out},
      {"arrow and function keys", "\x1b[Ai\x1bOPn\x1b[15~\r", "out\x1b[D\r", "in.dxf", "out.DXF",
       "OUT.DXF . . translated from . . IN.DXF", create_out},
      {"Enter on an empty translate field", "\r", "out\r", ".DXF", "out.DXF",
       "OUT.DXF . . translated from . . .DXF", create_out},
      {"Enter on an empty create field", "in\r", "\r", "in.dxf", ".DXF",
       ".DXF . . translated from . . IN.DXF", kCreatePrompt.substr(1) + "        .DXF"},
      {"LF ends a field too", "in\n", "out\n", "in.dxf", "out.DXF", "OUT.DXF . . translated from . . IN.DXF",
       create_out},
      {"unwritable CREATE name", "in\r", "no/out\r", "in.dxf", "REL_9.DXF",
       "REL_9.DXF . . translated from . . IN.DXF",
       "                         creating DXF file: REL_9   .DXF"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file(c.drawing_file), kDrawing);
    PtyRun run(dir, {});
    ASSERT_TRUE(run.read_until(kTranslatePrompt)) << c.name;
    run.type(c.translate_keys);
    ASSERT_TRUE(run.read_until(kCreatePrompt)) << c.name << run.output();
    run.type(c.create_keys);
    EXPECT_EQ(0, exit_status(run.wait_exit())) << c.name << run.output();
    EXPECT_TRUE(file_exists(dir.file(c.created))) << c.name;
    EXPECT_NE(std::string::npos, read_file(dir.file("travo.log")).find(c.logged)) << c.name;
    EXPECT_TRUE(same_modes(run.modes_before(), run.modes_now())) << c.name;
    TerminalScreen screen;
    screen.feed(run.output());
    // Row 13 is the line of the create prompt, so this also shows that removed characters left no
    // trace on the screen.
    EXPECT_EQ(c.create_row, screen.row(13)) << c.name;
  }
}

TEST(ConsolePty, EndOfInputStopsWithAnErrorAndRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::string keys_before;  // typed at the translate prompt first
    const std::string* prompt;
  };
  const Case cases[] = {{"at the translate prompt", "", &kTranslatePrompt},
                        {"with a half-typed name", "pla", &kTranslatePrompt},
                        {"at the create prompt", "in\r", &kCreatePrompt}};
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    PtyRun run(dir, {});
    ASSERT_TRUE(run.read_until(kTranslatePrompt)) << c.name;
    if (!c.keys_before.empty()) run.type(c.keys_before);
    // In the last case the name typed before leads on to the create prompt; in the others this
    // prompt has already been seen and the call returns at once.
    ASSERT_TRUE(run.read_until(*c.prompt)) << c.name;
    // A terminal gathering whole lines would answer Ctrl-D after "pla" by handing over those three
    // letters. The second case pins that here it ends the input instead.
    run.type("\x04");  // Ctrl-D
    EXPECT_EQ(1, exit_status(run.wait_exit())) << c.name << run.output();
    EXPECT_NE(std::string::npos, run.output().find("ERROR - End of input: no file name entered.")) << c.name;
    EXPECT_TRUE(same_modes(run.modes_before(), run.modes_now())) << c.name;
    EXPECT_FALSE(file_exists(dir.file("out.DXF"))) << c.name;
  }
}

TEST(ConsolePty, ClosedTerminalEndsTheRun) {
  TempDir dir;
  PtyRun run(dir, {});
  ASSERT_TRUE(run.read_until(kTranslatePrompt));
  // The terminal is closed only when the program has turned the echo off, so the hang-up meets it
  // waiting for keys.
  ASSERT_TRUE(run.wait_for_raw_keys());
  run.close_terminal();
  int status = run.wait_exit();
  ASSERT_NE(-1, status) << "still waiting for keys";
  // Two ends are accepted: the hang-up signal may kill the program, or it may see the end of input
  // first and exit with 1.
  EXPECT_TRUE(WIFSIGNALED(status) || exit_status(status) == 1);
}

TEST(ConsolePty, SignalsRestoreTheTerminal) {
  struct Case {
    const char* name;
    int signal;
    bool by_key;  // Ctrl-C typed rather than sent
  };
  const Case cases[] = {{"Ctrl-C", SIGINT, true}, {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false}};
  for (const Case& c : cases) {
    TempDir dir;
    PtyRun run(dir, {});
    ASSERT_TRUE(run.read_until(kTranslatePrompt)) << c.name;
    run.type("ab");
    ASSERT_TRUE(run.read_until(kTranslatePrompt + "ab")) << c.name;
    if (c.by_key) {
      // Goes through the terminal as a user's key does, while the other cases send the signal
      // straight to the process.
      run.type("\x03");
    } else {
      run.signal(c.signal);
    }
    int status = run.wait_exit();
    // The program has to die of the signal itself. Restoring the terminal and then exiting with a
    // status of its own would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.name << " status " << status;
    EXPECT_EQ(c.signal, WTERMSIG(status)) << c.name;
    EXPECT_TRUE(same_modes(run.modes_before(), run.modes_now())) << c.name;
    EXPECT_EQ(run.output().size() - 6, run.output().rfind("\x1b[?25h")) << c.name << ": cursor shown";
  }
}

TEST(ConsolePty, HelpAndVersionShowNoTitleAndTouchNoFile) {
  struct Case {
    std::vector<std::string> args;
    const char* begins;
  };
  // The fourth case shows that a help switch wins even after two file names: in.dxf is there, yet
  // no out.DXF may appear.
  const Case cases[] = {{{"--help"}, "Usage: travo"},
                        {{"-h"}, "Usage: travo"},
                        {{"/?"}, "Usage: travo"},
                        {{"in", "out", "--help"}, "Usage: travo"},
                        {{"--version"}, "travo 1.1\r\n"}};
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    PtyRun run(dir, c.args);
    EXPECT_EQ(0, exit_status(run.wait_exit())) << c.args[0];
    EXPECT_EQ(0u, run.output().find(c.begins)) << c.args[0] << run.output();
    // The letters are spaced as in the title box, so this finds the title but not the plain name
    // in the usage text.
    EXPECT_EQ(std::string::npos, run.output().find("T R A V O")) << c.args[0];
    EXPECT_FALSE(file_exists(dir.file("travo.log"))) << c.args[0];
    EXPECT_FALSE(file_exists(dir.file("out.DXF"))) << c.args[0];
  }
}

// Runs travo in `dir` with `input` on a pipe as its standard input and its
// standard output on another; returns the exit status and the output.
std::pair<int, std::string> run_with_pipes(const TempDir& dir, const std::string& input) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {-1, ""};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    // The child's spare copies have to go: with the write end of its own input still open it would
    // not see the end of input.
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(TRAVO_BINARY, "travo", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  // As long as the parent held this write end, the read loop below would wait forever instead of
  // getting 0 at the program's end.
  close(out[1]);
  // The answers go out in one piece before any output is read. They are at most 9 bytes, far less
  // than a pipe holds, so the write does not block.
  ssize_t written = write(in[1], input.data(), input.size());
  (void)written;
  // Gives the program its end of input, which the cases with missing names depend on.
  close(in[1]);
  std::string shown;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    shown.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status;
  // Comes after the output has been read to its end; waiting first could hang on a program blocked
  // by a full pipe.
  waitpid(pid, &status, 0);
  return {exit_status(status), shown};
}

TEST(ConsolePipes, ScriptsFeedTheAnswers) {
  struct Case {
    const char* name;
    std::string input;
    int status;
    const char* shows;
  };
  const Case cases[] = {
      {"both names", "in\nout\n", 0, "TRAVO translation COMPLETE, OUT.DXF ready"},
      {"CR LF line ends", "in\r\nout\r\n", 0, "TRAVO translation COMPLETE, OUT.DXF ready"},
      {"no input at all", "", 1, "\nERROR - End of input: no file name entered.\n"},
      {"a name never found", "nothere\n", 1, "**DXF FILE NOT FOUND, TRY AGAIN**"},
      {"no CREATE name", "in\n", 1, "\nERROR - End of input: no file name entered.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    auto [status, shown] = run_with_pipes(dir, c.input);
    EXPECT_EQ(c.status, status) << c.name << shown;
    EXPECT_NE(std::string::npos, shown.find(c.shows)) << c.name << shown;
    EXPECT_EQ(std::string::npos, shown.find('\x1b')) << c.name << ": no control sequences on a pipe";
    // Checks both directions: a successful run has made out.DXF, and a failed one has not.
    EXPECT_EQ(c.status == 0, file_exists(dir.file("out.DXF"))) << c.name;
  }
}

}  // namespace
}  // namespace travo::test
