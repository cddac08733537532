// Command-line runs ended by Ctrl-C, SIGTERM or SIGHUP: the message, the
// incomplete warning, the log entry and status 130, with the output files
// closed on whole lines and no room left reserved.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "tests/child_run.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

const char kInterrupted[] = "\nERROR - Interrupted by signal.\n";
const char kIncomplete[] = "WARNING: NEW DXF FILE INCOMPLETE!\n";

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string line_entity(int i) {
  return groups(
      {"0", "LINE", "8", "0", "10", std::to_string(i) + ".0", "20", "0.0", "11", "1.0", "21", "1.0"});
}

// Keeps SIGPIPE from ending the test when a pipe's reader has gone.
class IgnoredBrokenPipes {
 public:
  IgnoredBrokenPipes() { previous_ = std::signal(SIGPIPE, SIG_IGN); }
  ~IgnoredBrokenPipes() { std::signal(SIGPIPE, previous_); }

 private:
  void (*previous_)(int);
};

// Waits up to ten seconds until `pid` catches the run's ending signals.
bool wait_until_caught(pid_t pid) {
  for (int i = 0; i < 5000; ++i) {
    if (catches_signal(pid, SIGINT) && catches_signal(pid, SIGTERM) && catches_signal(pid, SIGHUP))
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Opens the writing end of the named pipe `path` once a reader has it open,
// waiting up to ten seconds; -1 when none came.
int open_pipe_writer(const std::string& path) {
  for (int i = 0; i < 5000; ++i) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) {
      fcntl(fd, F_SETFL, 0);
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

void feed(int fd, const std::string& text) {
  ssize_t ignored = write(fd, text.data(), text.size());
  (void)ignored;
}

TEST(Interruption, SignalMidRunStopsLikeAFatalError) {
  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"Ctrl-C", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  IgnoredBrokenPipes ignored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, io;
    ASSERT_EQ(0, mkfifo(dir.file("slow.dxf").c_str(), 0644));
    ChildRun run({dir.path(), {"slow.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")});
    int pipe = open_pipe_writer(dir.file("slow.dxf"));
    ASSERT_GE(pipe, 0);
    feed(pipe, groups({"0", "SECTION", "2", "ENTITIES"}) + line_entity(0));
    ASSERT_TRUE(wait_for_text(io.file("console"), "Translating:"));
    run.signal(c.signal);
    // The drawing goes on slowly, never to its end: the run must stop.
    for (int i = 1; i < 5000 && !run.ended(); ++i) {
      feed(pipe, line_entity(i));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(pipe);
    EXPECT_EQ(130, run.wait(10'000));
    EXPECT_EQ(0, run.ending_signal());
    std::string console = read_file(io.file("console"));
    EXPECT_TRUE(contains(console, std::string(kInterrupted) + kIncomplete)) << console;
    EXPECT_FALSE(contains(console, "COMPLETE,")) << console;
    EXPECT_TRUE(contains(read_file(dir.file("travo.log")),
                         "\nERROR - Interrupted by signal.\n . . with file       . . SLOW.DXF,  "));
    for (const char* output : {"out.DXF", "out.del"}) {
      std::string text = read_file(dir.file(output));
      EXPECT_EQ(text.size() - 2, text.rfind("\r\n")) << output << " ends on a whole line";
      EXPECT_FALSE(contains(text, "EOF")) << output;
    }
  }
}

TEST(Interruption, SignalBeforeTheOutputsCreatesNone) {
  TempDir dir, io;
  ASSERT_EQ(0, mkfifo(dir.file("slow.dxf").c_str(), 0644));
  ChildRun run({dir.path(), {"slow.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")});
  // The run waits for the pipe's writer to come.
  ASSERT_TRUE(wait_until_caught(run.pid()));
  run.signal(SIGINT);
  int pipe = open_pipe_writer(dir.file("slow.dxf"));
  ASSERT_GE(pipe, 0);
  feed(pipe, groups({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}));
  close(pipe);
  EXPECT_EQ(130, run.wait(10'000));
  EXPECT_EQ(0, run.ending_signal());
  std::string console = read_file(io.file("console"));
  EXPECT_TRUE(contains(console, kInterrupted)) << console;
  EXPECT_FALSE(contains(console, "WARNING")) << console;
  EXPECT_FALSE(file_exists(dir.file("out.DXF")));
  EXPECT_FALSE(file_exists(dir.file("out.del")));
}

TEST(Interruption, SecondSignalEndsARunThatCannotStop) {
  TempDir dir, io;
  ASSERT_EQ(0, mkfifo(dir.file("never.dxf").c_str(), 0644));
  ChildRun run({dir.path(), {"never.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")});
  // No writer ever comes to the pipe: the run cannot reach a point to stop.
  ASSERT_TRUE(wait_until_caught(run.pid()));
  run.signal(SIGTERM);
  for (int i = 0; i < 5000 && signal_pending(run.pid(), SIGTERM); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(run.ended()) << "the first signal is only noted";
  run.signal(SIGTERM);
  run.wait(10'000);
  EXPECT_EQ(SIGTERM, run.ending_signal());
}

// The threads of the process `pid`, from /proc/<pid>/status.
int thread_count(pid_t pid) {
  std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  std::size_t at = status.find("\nThreads:\t");
  return at == std::string::npos ? 0 : std::stoi(status.substr(at + 10));
}

// Writes a drawing of `count` LINEs, each followed by an entity unknown to
// the older release, so that both outputs grow all along.
void write_long_drawing(const std::string& path, int count) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::string head = groups({"0", "SECTION", "2", "ENTITIES"});
  std::fwrite(head.data(), 1, head.size(), f);
  for (int i = 0; i < count; ++i) {
    std::string both = line_entity(i) + groups({"0", "WIPEOUT", "8", "0", "10", "2.0", "20", "3.0"});
    std::fwrite(both.data(), 1, both.size(), f);
  }
  std::string tail = groups({"0", "ENDSEC", "0", "EOF"});
  std::fwrite(tail.data(), 1, tail.size(), f);
  std::fclose(f);
}

// A large drawing on disk, shared out among threads, with its
// non-compatible file a pipe that the test reads: the run is held up at a
// full pipe when the signal comes.
TEST(Interruption, SignalStopsARunSharedOutAmongThreadsAndGivesBackReservedRoom) {
  TempDir dir, io;
  write_long_drawing(dir.file("in.dxf"), 60'000);
  ASSERT_EQ(0, mkfifo(dir.file("out.del").c_str(), 0644));
  int pipe = open(dir.file("out.del").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipe, 0);
  ChildRun run({dir.path(), {"in.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")});
  int held = 0;
  for (int i = 0; i < 5000 && held < 65536 && !run.ended(); ++i) {
    ioctl(pipe, FIONREAD, &held);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(held, 65536) << "the run never filled the pipe";
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(thread_count(run.pid()), 1) << "the work is shared out";
  }
  run.signal(SIGINT);
  fcntl(pipe, F_SETFL, 0);
  char buffer[65536];
  while (read(pipe, buffer, sizeof buffer) > 0) {
  }
  close(pipe);
  EXPECT_EQ(130, run.wait(20'000));
  std::string console = read_file(io.file("console"));
  EXPECT_TRUE(contains(console, std::string(kInterrupted) + kIncomplete)) << console;
  struct stat create;
  ASSERT_EQ(0, stat(dir.file("out.DXF").c_str(), &create));
  EXPECT_GT(create.st_size, 0);
  EXPECT_LE(create.st_blocks * 512, create.st_size + 1024 * 1024) << "room set aside is given back";
  std::string text = read_file(dir.file("out.DXF"));
  EXPECT_EQ(text.size() - 2, text.rfind("\r\n")) << "the CREATE file ends on a whole line";
}

}  // namespace
}  // namespace travo::test
