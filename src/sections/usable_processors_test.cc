// Tests of the processor count: quota texts, control groups and their
// ancestors, and the affinity mask.
#include "sections/usable_processors.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "sections/parallel_entities.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

// The text of one cpu.max file and the whole number of processors it must give, 0 standing for no
// limit.
struct QuotaCase {
  const char* cpu_max;
  int processors;
};

// A quota is rounded up to whole processors: "150000 100000" gives (150000 + 99999) / 100000 = 2,
// and half a processor still counts as 1. "max" fails to parse as an integer, "garbage" has no
// blank to split at, and a quota or period that is not positive gives 0 as well.
TEST(UsableProcessors, CpuMaxTexts) {
  const std::vector<QuotaCase> cases = {
      {"max 100000\n", 0},
      {"150000 100000\n", 2},
      {"100000 100000\n", 1},
      {"50000 100000\n", 1},
      {"400000 100000\n", 4},
      {"400000 50000", 8},
      {"", 0},
      {"garbage\n", 0},
      {"-5 100000\n", 0},
      {"100000 0\n", 0},
  };
  for (const QuotaCase& c : cases) EXPECT_EQ(c.processors, processors_of_cpu_max(c.cpu_max)) << c.cpu_max;
}

// Here -1 does parse as an integer, and becomes 0 only because processors_for turns away quotas
// that are not positive. 250000 over 100000 rounds up to 3.
TEST(UsableProcessors, CfsQuotaTexts) {
  EXPECT_EQ(0, processors_of_cfs_quota("-1\n", "100000\n"));
  EXPECT_EQ(3, processors_of_cfs_quota("250000\n", "100000\n"));
  EXPECT_EQ(1, processors_of_cfs_quota("20000\n", "100000\n"));
  EXPECT_EQ(0, processors_of_cfs_quota("", ""));
}

// A control-group tree of text files in a temporary folder.
class FakeCgroups {
 public:
  void write(const std::string& relative, const std::string& text) {
    // Makes the parent folders from the outermost inward: for "a/b/cpu.max" the slashes at 1 and 3
    // give "a", then "a/b". The result of mkdir is ignored, since an earlier write may have made
    // the folder already.
    for (std::size_t at = 0; (at = relative.find('/', at + 1)) != std::string::npos;) {
      mkdir((dir_.path() + "/" + relative.substr(0, at)).c_str(), 0755);
    }
    test::write_file(dir_.path() + "/" + relative, text);
  }
  const std::string& root() const { return dir_.path(); }

 private:
  test::TempDir dir_;
};

// The walk goes from /a/b to /a to the root and keeps the smallest limit. "max" in the inner group
// counts as no limit, so the 3 of its parent holds; once the inner group has 2, that is the
// tighter one. "0::/" looks at the root alone, which has no cpu.max here.
TEST(UsableProcessors, CgroupV2QuotaOfTheGroupOrAnAncestor) {
  FakeCgroups tree;
  tree.write("a/b/cpu.max", "max 100000\n");
  tree.write("a/cpu.max", "300000 100000\n");
  EXPECT_EQ(3, cgroup_processor_limit(tree.root(), "0::/a/b\n"));
  tree.write("a/b/cpu.max", "200000 100000\n");
  EXPECT_EQ(2, cgroup_processor_limit(tree.root(), "0::/a/b\n"));
  EXPECT_EQ(0, cgroup_processor_limit(tree.root(), "0::/\n"));
}

TEST(UsableProcessors, CgroupV1QuotaOfTheCpuController) {
  FakeCgroups tree;
  // A container sees its own group as the root of the hierarchy.
  tree.write("cpu,cpuacct/cpu.cfs_quota_us", "300000\n");
  tree.write("cpu,cpuacct/cpu.cfs_period_us", "100000\n");
  // Had this quota been counted, the result would be 1 instead of 3.
  tree.write("memory/docker/x/cpu.cfs_quota_us", "100000\n");  // not the CPU controller
  tree.write("memory/docker/x/cpu.cfs_period_us", "100000\n");
  const std::string proc = "9:name=systemd:/\n4:memory:/docker/x\n2:cpu,cpuacct:/docker/x\n0::/\n";
  // The folder docker/x does not exist under "cpu,cpuacct", so its files read as empty and set no
  // limit. The walk continues up to the controller's own folder, where 300000 over 100000 gives 3.
  EXPECT_EQ(3, cgroup_processor_limit(tree.root(), proc));
  tree.write("cpu,cpuacct/docker/cpu.cfs_quota_us", "-1\n");
  tree.write("cpu,cpuacct/docker/cpu.cfs_period_us", "100000\n");
  EXPECT_EQ(3, cgroup_processor_limit(tree.root(), proc));
  EXPECT_EQ(0, cgroup_processor_limit(tree.root(), "4:memory:/docker/x\n"));
}

TEST(UsableProcessors, NoControlGroupsMeansNoLimit) {
  FakeCgroups tree;
  EXPECT_EQ(0, cgroup_processor_limit(tree.root(), ""));
  EXPECT_EQ(0, cgroup_processor_limit(tree.root(), "0::/user.slice\n1:cpu:/\n"));
}

// Limits the calling thread to the first `count` processors of its mask
// while it lives.
class PinnedThread {
 public:
  explicit PinnedThread(int count) {
    // The old mask must be saved before the change, as the destructor puts it back.
    sched_getaffinity(0, sizeof before_, &before_);
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    // Takes the lowest-numbered processors of the old mask, which need not start at 0. A mask with
    // fewer than `count` processors is taken whole.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
      if (CPU_ISSET(cpu, &before_)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    }
    pinned_ = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
  }
  ~PinnedThread() { sched_setaffinity(0, sizeof before_, &before_); }
  bool pinned() const { return pinned_; }

 private:
  cpu_set_t before_;
  bool pinned_ = false;
};

// With one processor in the mask the answer is 1 whatever quota the machine sets, because a quota
// can only lower the count and the result is at least 1.
TEST(UsableProcessors, OneProcessorStartsNoThread) {
  PinnedThread one(1);
  ASSERT_TRUE(one.pinned());
  EXPECT_EQ(1, usable_processors());
  EXPECT_EQ(0, worker_threads(ParallelSettings()));
}

TEST(UsableProcessors, TheAffinityMaskCounts) {
  cpu_set_t mask;
  ASSERT_EQ(0, sched_getaffinity(0, sizeof mask, &mask));
  if (CPU_COUNT(&mask) < 3) GTEST_SKIP() << "fewer than three processors here";
  PinnedThread three(3);
  ASSERT_TRUE(three.pinned());
  int processors = usable_processors();
  // An upper bound rather than an equality: a CPU quota on the machine running the test may allow
  // fewer than three.
  EXPECT_GE(3, processors);
  EXPECT_EQ(worker_threads_for(processors), worker_threads(ParallelSettings()));
}

// Below kProcessorsForOwnWriter the cases expect as many workers as processors, except that a
// single processor gets none. From that value on they expect one fewer, up to kMaxThreads. A
// thread count in the settings is used as given.
TEST(UsableProcessors, WorkersForProcessors) {
  EXPECT_EQ(0, worker_threads_for(1));
  EXPECT_EQ(2, worker_threads_for(2));
  EXPECT_EQ(kProcessorsForOwnWriter - 1, worker_threads_for(kProcessorsForOwnWriter - 1));
  EXPECT_EQ(kProcessorsForOwnWriter - 1, worker_threads_for(kProcessorsForOwnWriter));
  EXPECT_EQ(5, worker_threads_for(6));
  EXPECT_EQ(14, worker_threads_for(15));
  EXPECT_EQ(kMaxThreads, worker_threads_for(64));
  ParallelSettings settings;
  settings.threads = 5;
  EXPECT_EQ(5, worker_threads(settings));
}

// The threads spin only where each, and the run's thread, has a processor.
TEST(UsableProcessors, SpinOnlyWithAProcessorForEachThread) {
  struct Case {
    int threads;
    int processors;
    bool spins;
  };
  // The boundary lies at one processor more than there are threads: 5 threads on 5 processors do
  // not spin, on 6 they do.
  const Case cases[] = {{2, 2, false}, {5, 5, false}, {16, 2, false}, {5, 6, true}, {14, 15, true}};
  for (const Case& c : cases) {
    SpinLimits spin = spin_limits(c.threads, c.processors);
    EXPECT_EQ(c.spins, spin.for_work.count() > 0) << c.threads << " on " << c.processors;
    EXPECT_EQ(c.spins, spin.for_done.count() > 0) << c.threads << " on " << c.processors;
  }
}

TEST(UsableProcessors, ChunkLengthForThreads) {
  struct Case {
    int settings_threads;  // 0: counted from the processors
    int threads;
    std::uint64_t expected;
  };
  // With an automatic thread count, up to kFewThreads threads get chunks of twice chunk_bytes. A
  // count set by hand keeps the plain 1000, even for 2 threads.
  const Case cases[] = {
      {0, 1, 2 * 1000}, {0, kFewThreads, 2 * 1000}, {0, kFewThreads + 1, 1000}, {0, 14, 1000}, {2, 2, 1000},
      {3, 3, 1000},
  };
  for (const Case& c : cases) {
    ParallelSettings settings;
    settings.threads = c.settings_threads;
    settings.chunk_bytes = 1000;
    EXPECT_EQ(c.expected, chunk_length(settings, c.threads)) << c.settings_threads << " " << c.threads;
  }
}

}  // namespace
}  // namespace travo
