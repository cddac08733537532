// A bounded wait on a processor kept busy: for a condition that another
// thread is about to make true, where putting the thread to sleep and
// waking it again would cost more than the wait.
#ifndef TRAVO_STREAM_SPIN_WAIT_H_
#define TRAVO_STREAM_SPIN_WAIT_H_

#include <chrono>

namespace travo {

// Tells the processor that the thread is waiting in a loop, so that it
// gives the other thread of its core the room and leaves the loop without
// a penalty when the condition changes.
inline void pause_processor() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Calls `ready` until it returns true or `limit` has passed, pausing the
// processor between calls. Returns the last result of `ready`: false when
// the time ran out first. A limit of zero calls `ready` once.
template <typename Ready>
bool spin_until(Ready ready, std::chrono::nanoseconds limit) {
  if (ready()) return true;
  if (limit <= std::chrono::nanoseconds::zero()) return false;
  // The clock is read once in a few pauses: a pause takes from a few to
  // some tens of nanoseconds, depending on the processor.
  constexpr int kPausesPerLook = 16;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (int i = 0; i < kPausesPerLook; ++i) {
      pause_processor();
      if (ready()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return ready();
  }
}

}  // namespace travo

#endif  // TRAVO_STREAM_SPIN_WAIT_H_
