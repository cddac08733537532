// Threads that take queued jobs one at a time: work done ahead of the run,
// whose results the run takes in an order of its own.
#ifndef TRAVO_STREAM_JOB_PIPELINE_H_
#define TRAVO_STREAM_JOB_PIPELINE_H_

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "stream/mutex.h"
#include "stream/spin_wait.h"

namespace travo {

// How long the pipeline's threads wait with their processors busy before
// they sleep: a thread asleep costs the one that wakes it several
// microseconds, and itself as much again before it runs. Zero: they sleep
// at once, as they should where the threads outnumber the processors.
struct SpinLimits {
  std::chrono::nanoseconds for_work{0};  // a thread that finds no job queued
  std::chrono::nanoseconds for_done{0};  // the run's thread waiting for a job
};

// `Worker` is what each thread holds for its life (a translation of its
// own, say): it has `void run(Job&, const std::atomic<bool>& cancelled)`,
// and `static void skip(Job&)` for a job it does not do: cancelled before
// it began, or given to a thread that found no memory for its worker.
template <typename Job, typename Worker>
class JobPipeline {
 public:
  // A job and what the pipeline keeps with it. A slot belongs to the run's
  // thread until submitted, then to the thread that takes it until that
  // thread marks it done.
  struct Slot {
    Job job;
    std::atomic<bool> cancelled{false};
    // Set, under the pipeline's mutex, by the thread that did the job, with
    // the job's results visible to whoever sees it set.
    std::atomic<bool> done{true};
  };

  // Up to `threads` threads, each with the Worker that `make_worker`
  // returns (as a std::unique_ptr), and `slots` slots. One thread starts
  // here and one more with each job submitted until there are `threads`,
  // so that the first jobs are under way while the others start (each
  // start costs the run's thread some 0.2 ms). A system that refuses more
  // threads, or the memory for them, leaves the pipeline with fewer, or
  // with none. The threads wait for work, and the run's thread for a job
  // to be done, as long as `spin` says before they sleep.
  template <typename MakeWorker>
  JobPipeline(int threads, int slots, MakeWorker make_worker, SpinLimits spin = {})
      : spin_(spin),
        make_worker_(std::move(make_worker)),
        wanted_threads_(static_cast<std::size_t>(std::max(threads, 0))) {
    for (int i = 0; i < slots; ++i) {
      slots_.push_back(std::make_unique<Slot>());
      free_.push_back(slots_.back().get());
    }
    threads_.reserve(wanted_threads_);
    start_thread();
  }
  JobPipeline(const JobPipeline&) = delete;
  JobPipeline& operator=(const JobPipeline&) = delete;

  // Cancels every job and ends the threads.
  ~JobPipeline() {
    {
      MutexLock lock(mutex_);
      stopping_.store(true, std::memory_order_relaxed);
      for (auto& slot : slots_) slot->cancelled.store(true, std::memory_order_relaxed);
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  bool has_threads() const { return !threads_.empty(); }

  // The threads asleep for want of a job, for tests: once the queue has
  // stayed empty longer than the spin, every thread.
  int sleeping_threads() TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    return sleeping_;
  }

  // A slot not in use, or nullptr.
  Slot* acquire() {
    if (free_.empty()) return nullptr;
    Slot* slot = free_.back();
    free_.pop_back();
    return slot;
  }

  void release(Slot* slot) { free_.push_back(slot); }

  // Queues the slot's job. A thread asleep is woken only when no thread is
  // spinning, which takes the job sooner and passes the wake-up on.
  void submit(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    bool wake;
    {
      MutexLock lock(mutex_);
      slot->done.store(false, std::memory_order_relaxed);
      slot->cancelled.store(false, std::memory_order_relaxed);
      queue_.push_back(slot);
      queued_.store(queue_.size(), std::memory_order_relaxed);
      wake = should_wake();
    }
    if (wake) work_ready_.notify_one();
    start_thread();
  }

  // Whether the slot's job is done, without waiting.
  bool is_done(Slot* slot) const { return slot->done.load(std::memory_order_acquire); }

  void wait(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    if (spin_until([slot] { return slot->done.load(std::memory_order_acquire); }, spin_.for_done)) return;
    MutexLock lock(mutex_);
    while (!slot->done.load(std::memory_order_relaxed)) {
      ++waiting_for_done_;
      mutex_.wait(job_done_);
      --waiting_for_done_;
    }
  }

  // Asks the slot's job to end early, or not to begin.
  void cancel(Slot* slot) { slot->cancelled.store(true, std::memory_order_relaxed); }

 private:
  void work(Worker* worker) {
    while (Slot* slot = next_queued()) {
      if (worker == nullptr || slot->cancelled.load(std::memory_order_relaxed)) {
        Worker::skip(slot->job);
      } else {
        worker->run(slot->job, slot->cancelled);
      }
      mark_done(slot);
    }
  }

  // Starts one more thread, unless there are as many as wanted or the
  // system refused one already.
  void start_thread() {
    if (threads_.size() >= wanted_threads_ || refused_) return;
    try {
      threads_.emplace_back([this, make_worker = make_worker_] {
        std::unique_ptr<Worker> worker;
        try {
          worker = make_worker();
        } catch (const std::bad_alloc&) {
        }
        work(worker.get());
      });
    } catch (const std::system_error&) {
      refused_ = true;
    } catch (const std::bad_alloc&) {
      refused_ = true;
    }
  }

  // The next job to do, or nullptr when the pipeline stops. A thread that
  // finds the queue empty spins for up to spin_.for_work, then sleeps
  // until woken; the spin ends early when it sees a job queued, and a
  // thread whose job another took first spins again.
  //
  // No wake-up is lost: `spinning_`, `sleeping_` and `waking_` change only
  // under the mutex, in the same hold as a look at the queue (before the
  // spin, after it, before the sleep and after it), and submit() pushes
  // its job and looks at them in one hold. So a job queued either finds a
  // thread spinning or being woken, which looks at the queue next, or
  // wakes one that sleeps; with none asleep, every thread is busy or
  // spinning and looks at the queue before it sleeps. A thread that takes
  // a job and leaves more wakes the next, so that the run's thread wakes
  // at most one for a run of jobs it hands out.
  Slot* next_queued() TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    bool spun = false;
    for (;;) {
      if (stopping_.load(std::memory_order_relaxed)) return nullptr;
      if (!queue_.empty()) return take_queued();
      if (!spun && spin_.for_work > std::chrono::nanoseconds::zero()) {
        ++spinning_;
        mutex_.unlock();
        bool saw_work = spin_until(
            [this] {
              return queued_.load(std::memory_order_relaxed) > 0 || stopping_.load(std::memory_order_relaxed);
            },
            spin_.for_work);
        mutex_.lock();
        --spinning_;
        // A job another thread took first starts a new spin: jobs are coming.
        spun = !saw_work;
        continue;
      }
      ++sleeping_;
      mutex_.wait(work_ready_);
      --sleeping_;
      if (waking_ > 0) --waking_;
      spun = false;
    }
  }

  Slot* take_queued() TRAVO_REQUIRES(mutex_) {
    Slot* slot = queue_.front();
    queue_.pop_front();
    queued_.store(queue_.size(), std::memory_order_relaxed);
    if (!queue_.empty() && should_wake()) work_ready_.notify_one();
    return slot;
  }

  // Whether a job just queued, or left queued, needs a thread woken for
  // it: none spins or is being woken already, and one sleeps. Counts the
  // wake-up the caller then gives.
  bool should_wake() TRAVO_REQUIRES(mutex_) {
    if (sleeping_ == 0 || spinning_ > 0 || waking_ > 0) return false;
    ++waking_;
    return true;
  }

  void mark_done(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    bool wake;
    {
      MutexLock lock(mutex_);
      slot->done.store(true, std::memory_order_release);
      wake = waiting_for_done_ > 0;
    }
    if (wake) job_done_.notify_all();
  }

  const SpinLimits spin_;
  Mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable job_done_;
  std::deque<Slot*> queue_ TRAVO_GUARDED_BY(mutex_);
  // The jobs queued, for the threads that spin to look at; set under the
  // mutex with queue_.
  std::atomic<std::size_t> queued_{0};
  // Set under the mutex; read by the threads that spin without it.
  std::atomic<bool> stopping_{false};
  int spinning_ TRAVO_GUARDED_BY(mutex_) = 0;          // threads spinning for work
  int sleeping_ TRAVO_GUARDED_BY(mutex_) = 0;          // threads asleep for work
  int waking_ TRAVO_GUARDED_BY(mutex_) = 0;            // of those, woken and not yet back
  int waiting_for_done_ TRAVO_GUARDED_BY(mutex_) = 0;  // threads asleep for a job
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> free_;  // used by the run's thread only
  // Used by the run's thread only, as are the threads started.
  std::function<std::unique_ptr<Worker>()> make_worker_;
  const std::size_t wanted_threads_;
  bool refused_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace travo

#endif  // TRAVO_STREAM_JOB_PIPELINE_H_
