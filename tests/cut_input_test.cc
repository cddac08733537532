// Runs whose TRANSLATE file another process cuts short while it is read:
// the run stops as at the end of the file, with its message, status and
// log entry, and no byte of the outputs comes from past the cut.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "gtest/gtest.h"
#include "tests/child_run.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Writes a drawing of `count` LINEs, each followed by an entity unknown to
// the older release, so that both outputs grow all along.
void write_long_drawing(const std::string& path, int count) {
  std::string text = groups({"0", "SECTION", "2", "ENTITIES"});
  for (int i = 0; i < count; ++i) {
    text += groups(
        {"0", "LINE", "8", "0", "10", std::to_string(i) + ".0", "20", "0.0", "11", "1.0", "21", "1.0"});
    text += groups({"0", "WIPEOUT", "8", "0", "10", "2.0", "20", "3.0"});
  }
  text += groups({"0", "ENDSEC", "0", "EOF"});
  write_file(path, text);
}

// Waits until the pipe `fd` holds `bytes` or the run has ended.
bool wait_for_full_pipe(int fd, ChildRun& run, int bytes) {
  int held = 0;
  for (int i = 0; i < 5000 && held < bytes && !run.ended(); ++i) {
    ioctl(fd, FIONREAD, &held);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return held >= bytes;
}

std::string drain(int fd) {
  fcntl(fd, F_SETFL, 0);
  std::string text;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  close(fd);
  return text;
}

// The non-compatible file is a pipe that the test reads: the run is held
// up at a full pipe, well inside the drawing, when the drawing is cut.
TEST(CutInput, DrawingCutWhileReadEndsTheRunAsItsEndWould) {
  for (int processors : {1, 4}) {
    SCOPED_TRACE(std::to_string(processors) + " processors");
    TempDir dir, io;
    const std::string drawing = dir.file("in.dxf");
    write_long_drawing(drawing, 60'000);
    ASSERT_EQ(0, mkfifo(dir.file("out.del").c_str(), 0644));
    int pipe = open(dir.file("out.del").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(pipe, 0);
    ChildSetup setup{dir.path(), {"in.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")};
    setup.processors = processors;
    ChildRun run(setup);
    ASSERT_TRUE(wait_for_full_pipe(pipe, run, 65536)) << "the run never filled the pipe";
    ASSERT_EQ(0, truncate(drawing.c_str(), 1'000'000));
    std::string noncompatible = drain(pipe);
    EXPECT_EQ(2, run.wait(20'000));
    EXPECT_EQ(0, run.ending_signal());
    std::string console = read_file(io.file("console"));
    EXPECT_TRUE(contains(console, "\nERROR - UNEXPECTED END OF FILE\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
        << console;
    EXPECT_TRUE(contains(read_file(dir.file("travo.log")),
                         "\nERROR - UNEXPECTED END OF FILE\n . . with file       . . IN.DXF,  "));
    std::string create = read_file(dir.file("out.DXF"));
    EXPECT_EQ(std::string::npos, create.find('\0')) << "no byte from a page past the cut";
    EXPECT_EQ(std::string::npos, noncompatible.find('\0')) << "no byte from a page past the cut";
  }
}

}  // namespace
}  // namespace travo::test
