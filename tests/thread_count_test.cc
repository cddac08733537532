// The travo binary started on some of the processors only: it starts no
// more threads than those allow, and none on one.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Threads of the process `pid` now; 0 once it has gone.
int threads_of(pid_t pid) {
  int count = 0;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

struct PinnedRun {
  int status = -1;
  int most_threads = 0;
};

// Runs the binary on `drawing` in `dir`, pinned to the first `processors`
// processors of this process's mask, and watches its thread count until it
// ends.
PinnedRun run_pinned(const TempDir& dir, const std::string& drawing, int processors) {
  cpu_set_t mask, pinned;
  sched_getaffinity(0, sizeof mask, &mask);
  CPU_ZERO(&pinned);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < processors; ++cpu) {
    if (CPU_ISSET(cpu, &mask)) {
      CPU_SET(cpu, &pinned);
      ++taken;
    }
  }
  PinnedRun run;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    if (null < 0 || chdir(dir.path().c_str()) != 0 || sched_setaffinity(0, sizeof pinned, &pinned) != 0) {
      _exit(126);
    }
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(TRAVO_BINARY, TRAVO_BINARY, drawing.c_str(), "out.dxf", "/L", static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  while (pid > 0) {
    run.most_threads = std::max(run.most_threads, threads_of(pid));
    pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (done < 0) return run;
    usleep(200);
  }
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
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
