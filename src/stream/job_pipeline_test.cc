// Tests of the threads that take queued jobs: every job done once and
// seen done, with and without spinning, and idle threads that sleep.
#include "stream/job_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "stream/spin_wait.h"

namespace travo {
namespace {

using std::chrono::microseconds;

struct SquareJob {
  std::uint64_t input = 0;
  std::uint64_t result = 0;
  int work = 0;  // how many rounds of busy work before the result
  bool skipped = false;
};

class Squarer {
 public:
  void run(SquareJob& job, const std::atomic<bool>&) {
    volatile std::uint64_t sink = 0;
    for (int i = 0; i < job.work; ++i) sink = sink + static_cast<std::uint64_t>(i);
    job.result = job.input * job.input;
  }
  static void skip(SquareJob& job) { job.skipped = true; }
};

using SquarePipeline = JobPipeline<SquareJob, Squarer>;

std::unique_ptr<Squarer> make_squarer() { return std::make_unique<Squarer>(); }

struct PipelineCase {
  int threads;
  int slots;
  SpinLimits spin;
};

class JobPipelineTest : public ::testing::TestWithParam<PipelineCase> {};

// The run's side as the ordered chain drives it: jobs handed out while
// slots are free, waited for oldest first, some still held when the next
// are handed out. The job lengths vary, so that threads go idle, spin and
// sleep at every point of a hand-out; a wake-up lost leaves a wait that
// never ends.
TEST_P(JobPipelineTest, EveryJobIsDoneOnceInTheOrderWaitedFor) {
  const PipelineCase c = GetParam();
  SquarePipeline pipeline(c.threads, c.slots, make_squarer, c.spin);
  ASSERT_TRUE(pipeline.has_threads());
  std::vector<SquarePipeline::Slot*> in_flight;
  std::uint64_t next_input = 1, next_expected = 1;
  constexpr std::uint64_t kJobs = 20000;
  while (next_expected <= kJobs) {
    while (next_input <= kJobs) {
      SquarePipeline::Slot* slot = pipeline.acquire();
      if (slot == nullptr) break;
      slot->job = SquareJob{next_input, 0, static_cast<int>((next_input * 7919) % 3000), false};
      pipeline.submit(slot);
      in_flight.push_back(slot);
      ++next_input;
    }
    // Takes one or a few, as the run takes the chunks that are done.
    std::size_t take = 1 + next_expected % 3;
    for (std::size_t i = 0; i < take && !in_flight.empty(); ++i) {
      SquarePipeline::Slot* slot = in_flight.front();
      if (i > 0 && !pipeline.is_done(slot)) break;
      pipeline.wait(slot);
      ASSERT_TRUE(pipeline.is_done(slot));
      ASSERT_FALSE(slot->job.skipped);
      ASSERT_EQ(next_expected, slot->job.input);
      ASSERT_EQ(next_expected * next_expected, slot->job.result);
      in_flight.erase(in_flight.begin());
      pipeline.release(slot);
      ++next_expected;
    }
  }
}

// A burst of jobs handed out to threads that all sleep: each is done,
// whichever thread the wake-ups reach.
TEST_P(JobPipelineTest, ABurstForSleepingThreadsIsDone) {
  const PipelineCase c = GetParam();
  SquarePipeline pipeline(c.threads, c.slots, make_squarer, c.spin);
  for (int round = 0; round < 200; ++round) {
    std::vector<SquarePipeline::Slot*> burst;
    while (SquarePipeline::Slot* slot = pipeline.acquire()) {
      slot->job = SquareJob{static_cast<std::uint64_t>(round + 2), 0, 0, false};
      pipeline.submit(slot);
      burst.push_back(slot);
    }
    for (SquarePipeline::Slot* slot : burst) {
      pipeline.wait(slot);
      EXPECT_EQ(static_cast<std::uint64_t>((round + 2) * (round + 2)), slot->job.result);
      pipeline.release(slot);
    }
    // Now and then long enough for every thread to spin out and sleep.
    if (round % 20 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Idle threads stop spinning: once nothing is queued for longer than the
// spin, every thread sleeps, and wakes again for the next job.
TEST_P(JobPipelineTest, IdleThreadsSleepAfterTheirSpin) {
  const PipelineCase c = GetParam();
  SquarePipeline pipeline(c.threads, c.slots, make_squarer, c.spin);
  for (int round = 0; round < 2; ++round) {
    std::vector<SquarePipeline::Slot*> started;
    for (int i = 0; i < c.threads; ++i) {
      SquarePipeline::Slot* slot = pipeline.acquire();
      ASSERT_NE(nullptr, slot);
      slot->job = SquareJob{3, 0, 0, false};
      pipeline.submit(slot);
      started.push_back(slot);
    }
    for (SquarePipeline::Slot* slot : started) {
      pipeline.wait(slot);
      EXPECT_EQ(9u, slot->job.result);
      pipeline.release(slot);
    }
    bool all_asleep = spin_until([&pipeline, &c] { return pipeline.sleeping_threads() == c.threads; },
                                 std::chrono::seconds(10));
    EXPECT_TRUE(all_asleep) << pipeline.sleeping_threads() << " of " << c.threads << " asleep";
  }
}

INSTANTIATE_TEST_SUITE_P(SpinsAndThreads, JobPipelineTest,
                         ::testing::Values(PipelineCase{1, 2, {}}, PipelineCase{4, 10, {}},
                                           PipelineCase{4, 10, {microseconds(50), microseconds(50)}},
                                           PipelineCase{3, 5, {microseconds(50), {}}},
                                           PipelineCase{3, 9, {{}, microseconds(50)}},
                                           PipelineCase{6, 8, {microseconds(5), microseconds(2)}}));

}  // namespace
}  // namespace travo
