// The travo binary started on some of the processors only: it starts no
// more threads than those allow, and none on one.
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/child_run.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

struct PinnedRun {
  int status = -1;
  int most_threads = 0;
};

// Runs the binary on `drawing` in `dir` on the first `processors`
// processors of this process's mask, and watches its thread count until it
// ends.
PinnedRun run_pinned(const TempDir& dir, const std::string& drawing, int processors) {
  ChildSetup setup;
  setup.folder = dir.path();
  setup.args = {drawing, "out.dxf", "/L"};
  setup.output = setup.errors = "/dev/null";
  setup.processors = processors;
  ChildRun child(setup);
  PinnedRun run;
  while (!child.ended()) {
    run.most_threads = std::max(run.most_threads, threads_of(child.pid()));
    usleep(200);
  }
  run.status = child.wait();
  return run;
}

TEST(ThreadCount, OneProcessorTranslatesAloneAndMoreShareTheWork) {
#ifndef TRAVO_GENERATOR
  GTEST_SKIP() << "no drawing generator in this build";
#else
  TempDir dir;
  const std::string drawing = dir.file("in.dxf");
  std::string command = std::string(TRAVO_GENERATOR) + " --size 40M " + drawing + " 2> /dev/null";
  ASSERT_EQ(0, std::system(command.c_str()));
  PinnedRun alone = run_pinned(dir, drawing, 1);
  EXPECT_EQ(0, alone.status);
  EXPECT_EQ(1, alone.most_threads);
  cpu_set_t mask;
  sched_getaffinity(0, sizeof mask, &mask);
  if (CPU_COUNT(&mask) < 3) GTEST_SKIP() << "fewer than three processors here";
  // The same watch sees the threads of a run on three processors.
  PinnedRun shared = run_pinned(dir, drawing, 3);
  EXPECT_EQ(0, shared.status);
  EXPECT_GT(shared.most_threads, 1);
  EXPECT_LE(shared.most_threads, 4);  // the run's own and one for each
#endif
}

}  // namespace
}  // namespace travo::test
