// Jobs over stretches of a file, handed out ahead of the run from guessed
// starts and taken in the file's order: a job whose start was guessed
// wrong is done again from where the text taken so far ends.
#ifndef TRAVO_STREAM_ORDERED_CHAIN_H_
#define TRAVO_STREAM_ORDERED_CHAIN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "stream/job_pipeline.h"

namespace travo {

// The lengths a chain hands out: each job's stretch, the text it may make,
// and how far a guessed start is looked for.
struct ChainLengths {
  std::uint64_t stretch = 1;
  std::size_t output_limit = SIZE_MAX;
  std::uint64_t search_length = UINT64_MAX;
};

// Where the stretch of a job lies, as the chain hands it out. With
// `exact`, the job starts at `start`; otherwise at the first start it finds
// after `hint`, as far as the bytes alone can tell, within `search_length`
// bytes, and sets `start` there. It stops at the first start past
// `stop_after`, at `end`. A job whose text for either file would grow past
// `output_limit` bytes fails, so that one long entity need not be held
// whole.
struct StretchBounds {
  bool exact = false;
  std::uint64_t start = 0;
  std::uint64_t hint = 0;
  std::uint64_t search_length = UINT64_MAX;
  std::uint64_t stop_after = 0;
  std::size_t output_limit = SIZE_MAX;
  std::uint64_t end = 0;
};

// `Job` is a StretchBounds with an `outcome`, among whose values are
// `kNoStart` (no start found after the hint) and `kFailed` (the run must
// do the stretch itself).
template <typename Job, typename Worker>
class OrderedChain {
 public:
  using Pipeline = JobPipeline<Job, Worker>;
  using Slot = typename Pipeline::Slot;

  // Hands out jobs from `start` to `size`, the file's end.
  OrderedChain(Pipeline& pipeline, const ChainLengths& lengths, std::uint64_t start, std::uint64_t size)
      : pipeline_(pipeline),
        lengths_(lengths),
        expected_(start),
        size_(size),
        next_hint_(start + lengths.stretch) {}
  OrderedChain(const OrderedChain&) = delete;
  OrderedChain& operator=(const OrderedChain&) = delete;

  // Waits for every job under way and gives its slot back, and the slots
  // held.
  ~OrderedChain() {
    for (Slot* slot : chain_) pipeline_.cancel(slot);
    while (!chain_.empty()) drop_front();
    release_held();
  }

  // Waits for the job that starts where the text taken ends and returns
  // it, to be taken (taken()); nullptr when that job failed, and the run
  // must go on by itself from expected().
  Job* next() {
    for (;;) {
      hand_out();
      Slot* front = chain_.front();
      Job& job = front->job;
      if (job.stop_after < expected_) {  // wholly before the text's end
        pipeline_.cancel(front);
        drop_front();
        continue;
      }
      pipeline_.wait(front);
      if (!job.exact && (job.outcome == Job::kNoStart || job.start != expected_)) {
        start_exactly(front, job.stop_after);  // a wrong guess: start where the text ends
        pipeline_.submit(front);
        continue;
      }
      if (job.outcome == Job::kFailed) return nullptr;
      return &job;
    }
  }

  // The job next() returned has been taken: the text now ends where it
  // ends.
  void taken() {
    expected_ = chain_.front()->job.end;
    drop_front();
  }

  std::uint64_t expected() const { return expected_; }

  // The same as taken() for a job whose result the run still uses: its
  // slot stays the run's, among the held ones, until release_held().
  void taken_and_held() {
    Slot* slot = chain_.front();
    expected_ = slot->job.end;
    chain_.pop_front();
    held_.push_back(slot);
  }
  // The jobs held, in the order taken.
  std::size_t held_count() const { return held_.size(); }
  Job& held(std::size_t i) { return held_[i]->job; }
  void release_held() {
    for (Slot* slot : held_) pipeline_.release(slot);
    held_.clear();
  }

  // Whether the job next() would return first is done already.
  bool front_done() { return !chain_.empty() && pipeline_.is_done(chain_.front()); }

 private:
  // Gives free slots the next stretches; with nothing under way, a job
  // from where the text ends.
  void hand_out() {
    if (chain_.empty()) {
      Slot* slot = pipeline_.acquire();
      start_exactly(slot, std::max(next_hint_, expected_ + lengths_.stretch));
      next_hint_ = std::max(next_hint_, slot->job.stop_after);
      queue(slot);
    }
    while (next_hint_ < size_) {
      Slot* slot = pipeline_.acquire();
      if (slot == nullptr) break;
      Job& job = slot->job;
      job.exact = false;
      job.output_limit = lengths_.output_limit;
      job.search_length = lengths_.search_length;
      job.hint = next_hint_;
      job.stop_after = next_hint_ + lengths_.stretch;
      next_hint_ += lengths_.stretch;
      queue(slot);
    }
  }

  void start_exactly(Slot* slot, std::uint64_t stop_after) {
    Job& job = slot->job;
    job.exact = true;
    job.output_limit = lengths_.output_limit;
    job.start = expected_;
    job.stop_after = stop_after;
  }

  void queue(Slot* slot) {
    chain_.push_back(slot);
    pipeline_.submit(slot);
  }

  void drop_front() {
    Slot* slot = chain_.front();
    pipeline_.wait(slot);
    chain_.pop_front();
    pipeline_.release(slot);
  }

  Pipeline& pipeline_;
  const ChainLengths lengths_;
  std::deque<Slot*> chain_;
  std::vector<Slot*> held_;  // taken, held for the run
  std::uint64_t expected_;
  const std::uint64_t size_;
  std::uint64_t next_hint_;
};

}  // namespace travo

#endif  // TRAVO_STREAM_ORDERED_CHAIN_H_
