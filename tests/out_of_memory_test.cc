// Runs of the binary in an address space too small for what the drawing
// needs (RLIMIT_AS, as `ulimit -v` sets it): every run either completes or
// stops with "Out of memory", the incomplete warning and its log entry;
// none aborts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/child_run.h"
#include "tests/sanitizers.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

constexpr bool kSanitized = kAddressSanitized || kThreadSanitized;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Address-space limits from one that barely lets the program start to one
// where a run needs nothing more. (Each thread that translates ahead takes
// 8 MiB of address space for its stack and up to 64 MiB for its own memory
// pool, however little of them it uses.)
const std::vector<std::uint64_t> kLimits = {8 * kMiB,   12 * kMiB,  16 * kMiB,   24 * kMiB,
                                            32 * kMiB,  48 * kMiB,  64 * kMiB,   128 * kMiB,
                                            256 * kMiB, 512 * kMiB, 1024 * kMiB, 4096 * kMiB};

// The binary's own exit code when it could not even start (exec refused).
constexpr int kNotStarted = 127;

struct LimitedRun {
  int status = -1;
  std::string console;  // standard output and standard error
  std::string log;
  std::string create;
  bool create_made = false;
};

LimitedRun run_limited(const std::string& drawing, std::uint64_t address_space) {
  TempDir dir;
  ChildSetup setup;
  setup.folder = dir.path();
  setup.args = {drawing, "out.dxf"};
  setup.output = setup.errors = dir.file("console.txt");
  setup.address_space = address_space;
  LimitedRun run;
  run.status = ChildRun(setup).wait(120'000);
  run.console = read_file(dir.file("console.txt"));
  run.log = read_file(dir.file("travo.log"));
  run.create = read_file(dir.file("out.dxf"));
  run.create_made = file_exists(dir.file("out.dxf"));
  return run;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Checks one run under a limit against the run without one; returns what
// it did: 0 completed, 2 out of memory (before the CREATE file was made or
// after), -1 not started.
int expect_clean_end(const LimitedRun& run, const LimitedRun& unlimited) {
  EXPECT_FALSE(contains(run.console, "terminate called")) << run.console;
  if (run.status == kNotStarted) return -1;
  if (run.status == 0) {
    EXPECT_TRUE(contains(run.console, "TRAVO translation COMPLETE"));
    EXPECT_TRUE(run.create == unlimited.create);
    return 0;
  }
  if (run.status == 1) {
    // Out of memory before the CREATE file was made: no file, no warning.
    EXPECT_TRUE(contains(run.console, "\nERROR - Out of memory\n")) << run.console;
    EXPECT_FALSE(contains(run.console, "WARNING: NEW DXF FILE INCOMPLETE!")) << run.console;
    EXPECT_FALSE(run.create_made);
    EXPECT_TRUE(contains(run.log, "\nERROR - Out of memory\n . . with file       . . ")) << run.log;
    return 2;
  }
  EXPECT_EQ(2, run.status) << run.console;
  EXPECT_TRUE(contains(run.console, "\nERROR - Out of memory\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
      << run.console;
  EXPECT_TRUE(contains(run.log, "\nERROR - Out of memory\n . . with file       . . ")) << run.log;
  EXPECT_FALSE(contains(run.console, "COMPLETE,"));
  return 2;
}

// Runs `drawing` under every limit and checks each run; returns how many
// completed and how many ran out of memory.
std::pair<int, int> run_under_every_limit(const std::string& drawing) {
  LimitedRun unlimited = run_limited(drawing, 0);
  EXPECT_EQ(0, unlimited.status) << unlimited.console;
  int completed = 0, out_of_memory = 0;
  for (std::uint64_t limit : kLimits) {
    SCOPED_TRACE(std::to_string(limit / kMiB) + " MiB");
    LimitedRun run = run_limited(drawing, limit);
    int end = expect_clean_end(run, unlimited);
    completed += end == 0;
    out_of_memory += end == 2;
  }
  return {completed, out_of_memory};
}

TEST(OutOfMemory, AnEntityThatNeedsMoreMemoryThanThereIsStopsCleanly) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
  TempDir dir;
  // One CIRCLE of 6 MB: its buffers take their full 4 MiB each.
  std::string drawing = "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n  8\n0\n";
  while (drawing.size() < 6 * kMiB) drawing += " 40\n1.0E+300\n";
  drawing += "  0\nENDSEC\n  0\nEOF\n";
  write_file(dir.file("circle.dxf"), drawing);
  auto [completed, out_of_memory] = run_under_every_limit(dir.file("circle.dxf"));
  EXPECT_GT(out_of_memory, 0);
  EXPECT_GT(completed, 0);
  std::printf("[ limits   ] %d completed, %d out of memory\n", completed, out_of_memory);
}

TEST(OutOfMemory, ARunSharedOutAmongThreadsNeverAborts) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#ifndef TRAVO_GENERATOR
  GTEST_SKIP() << "no drawing generator in this build";
#else
  TempDir dir;
  const std::string drawing = dir.file("in.dxf");
  // Release 10 drawings, whose chunks threads translate, and later ones,
  // whose stretches threads walk and translate.
  for (const char* format : {"--format ascii", "--format binary", "--release 2000 --mix curves",
                             "--release 2000 --mix curves --format binary"}) {
    SCOPED_TRACE(format);
    std::string command =
        std::string(TRAVO_GENERATOR) + " --size 3M " + format + " " + drawing + " 2> /dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    auto [completed, out_of_memory] = run_under_every_limit(drawing);
    EXPECT_GT(completed, 1);
    std::printf("[ limits   ] %s: %d completed, %d out of memory\n", format, completed, out_of_memory);
  }
#endif
}

// The walk over a drawing of a later release runs on threads of its own;
// where the system gives none, the run walks it itself.
TEST(OutOfMemory, ALaterReleaseDrawingNeverAborts) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
  for (const char* name : {"r2010_qcad_example00.dxf", "bin_r13_ezdxf.dxf"}) {
    SCOPED_TRACE(name);
    const std::string drawing = std::string(TRAVO_CORPUS_DIR) + "/" + name;
    if (!file_exists(drawing)) GTEST_SKIP() << "no public drawings in " << TRAVO_CORPUS_DIR;
    auto [completed, out_of_memory] = run_under_every_limit(drawing);
    EXPECT_GT(completed, 1);
    std::printf("[ limits   ] %s: %d completed, %d out of memory\n", name, completed, out_of_memory);
  }
}

TEST(OutOfMemory, ABatchShortOfMemoryNeverAborts) {
  if (kSanitized) GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#ifndef TRAVO_GENERATOR
  GTEST_SKIP() << "no drawing generator in this build";
#else
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.file("in").c_str(), 0755));
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    std::string command =
        std::string(TRAVO_GENERATOR) + " --size 3M " + dir.file("in/") + name + ".dxf 2> /dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
  }
  int out_of_memory = 0;
  for (std::uint64_t limit : kLimits) {
    SCOPED_TRACE(std::to_string(limit / kMiB) + " MiB");
    TempDir out;
    ChildSetup setup;
    setup.folder = out.path();
    setup.args = {"--out-dir", "r9", "--jobs", "8", dir.file("in")};
    setup.output = setup.errors = out.file("console.txt");
    setup.address_space = limit;
    int status = ChildRun(setup).wait(120'000);
    const std::string console = read_file(out.file("console.txt"));
    EXPECT_FALSE(contains(console, "terminate called")) << console;
    if (status == kNotStarted) continue;
    EXPECT_TRUE(status == 0 || status == 2) << status << console;
    out_of_memory += contains(console, "(Out of memory)");
    // Each drawing has its line: completed, or stopped with its error
    // (for want of memory, most often "Out of memory"); or the batch itself
    // ran out, said so, and counts the drawings it could not start.
    const bool batch_stopped = contains(console, "ERROR - Out of memory") && contains(console, "not started");
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
      std::string line = dir.file("in/") + name + ".dxf: ";
      std::size_t at = console.find(line);
      if (at == std::string::npos && batch_stopped) continue;
      ASSERT_NE(std::string::npos, at) << console;
      std::string outcome = console.substr(at + line.size(), console.find('\n', at) - at - line.size());
      EXPECT_TRUE(outcome.rfind("completed", 0) == 0 || outcome.rfind("stopped (", 0) == 0 ||
                  outcome.rfind("incomplete (", 0) == 0)
          << outcome;
    }
  }
  EXPECT_GT(out_of_memory, 0);
#endif
}

}  // namespace
}  // namespace travo::test
