// Threads that take queued jobs one at a time: work done ahead of the run,
// whose results the run takes in an order of its own.
#ifndef TRAVO_STREAM_JOB_PIPELINE_H_
#define TRAVO_STREAM_JOB_PIPELINE_H_

#include <algorithm>
#include <atomic>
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

namespace travo {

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
    int index = 0;  // of its done flag
  };

  // Up to `threads` threads, each with the Worker that `make_worker`
  // returns (as a std::unique_ptr), and `slots` slots. One thread starts
  // here and one more with each job submitted until there are `threads`,
  // so that the first jobs are under way while the others start (each
  // start costs the run's thread some 0.2 ms). A system that refuses more
  // threads, or the memory for them, leaves the pipeline with fewer, or
  // with none.
  template <typename MakeWorker>
  JobPipeline(int threads, int slots, MakeWorker make_worker)
      : make_worker_(std::move(make_worker)), wanted_threads_(static_cast<std::size_t>(std::max(threads, 0))) {
    for (int i = 0; i < slots; ++i) {
      slots_.push_back(std::make_unique<Slot>());
      slots_.back()->index = i;
      free_.push_back(slots_.back().get());
    }
    {
      MutexLock lock(mutex_);
      done_.assign(slots_.size(), true);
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
      stopping_ = true;
      for (auto& slot : slots_) slot->cancelled.store(true, std::memory_order_relaxed);
    }
    work_ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  bool has_threads() const { return !threads_.empty(); }

  // A slot not in use, or nullptr.
  Slot* acquire() {
    if (free_.empty()) return nullptr;
    Slot* slot = free_.back();
    free_.pop_back();
    return slot;
  }

  void release(Slot* slot) { free_.push_back(slot); }

  void submit(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    {
      MutexLock lock(mutex_);
      done_[slot->index] = false;
      slot->cancelled.store(false, std::memory_order_relaxed);
      queue_.push_back(slot);
    }
    work_ready_.notify_one();
    start_thread();
  }

  // Whether the slot's job is done, without waiting.
  bool is_done(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    return done_[slot->index];
  }

  void wait(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    while (!done_[slot->index]) mutex_.wait(job_done_);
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

  // The next job to do, or nullptr when the pipeline stops.
  Slot* next_queued() TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    while (!stopping_ && queue_.empty()) mutex_.wait(work_ready_);
    if (stopping_) return nullptr;
    Slot* slot = queue_.front();
    queue_.pop_front();
    return slot;
  }

  void mark_done(Slot* slot) TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    done_[slot->index] = true;
    job_done_.notify_all();
  }

  Mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable job_done_;
  std::deque<Slot*> queue_ TRAVO_GUARDED_BY(mutex_);
  std::vector<bool> done_ TRAVO_GUARDED_BY(mutex_);
  bool stopping_ TRAVO_GUARDED_BY(mutex_) = false;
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
