// The SIGBUS handler of the input mappings and the table of ranges it
// guards. The handler and the table are the one global state the platform
// forces: a signal reaches the process, not an object.
#include "stream/bus_fault_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace travo {
namespace {

// One guarded range. A range is published by its length, then its start;
// it is withdrawn by its start first. The handler reads the start, the
// length and the start again, and takes the range only when both starts
// agree, so that it never takes the start of one range with the length of
// another.
struct GuardedRange {
  std::atomic<bool> claimed{false};
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::size_t> length{0};
  std::atomic<std::uintptr_t> first_fault{0};  // the lowest page that faulted, or 0
};

// One range for each reader at once: the run's, and one for each thread
// that reads a stretch of the file.
constexpr int kGuardedRanges = 512;

struct Guard {
  GuardedRange ranges[kGuardedRanges];
  std::size_t page = 0;
};

constinit Guard guard;

static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler reads the table without locks");

// Records that `page` of the range faulted, keeping the lowest such page.
void note_fault(GuardedRange& range, std::uintptr_t page) {
  std::uintptr_t first = range.first_fault.load(std::memory_order_relaxed);
  while ((first == 0 || page < first) &&
         !range.first_fault.compare_exchange_weak(first, page, std::memory_order_release)) {
  }
}

// The slot whose range holds `address`, or -1.
int range_holding(std::uintptr_t address) {
  for (int i = 0; i < kGuardedRanges; ++i) {
    GuardedRange& range = guard.ranges[i];
    std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || address < begin) continue;
    std::size_t length = range.length.load(std::memory_order_acquire);
    if (range.begin.load(std::memory_order_acquire) != begin) continue;
    if (address - begin < length) return i;
  }
  return -1;
}

// A page of a guarded range that cannot be read is replaced by a page of
// zeros, and the fault recorded for the range's reader; the access that
// faulted is then made again and reads zeros. Any other SIGBUS gets the
// default action back and is raised again: it ends the process.
void on_bus_fault(int signal, siginfo_t* info, void*) {
  std::uintptr_t address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  int slot = info->si_code > 0 ? range_holding(address) : -1;
  if (slot >= 0) {
    std::uintptr_t page = address & ~(guard.page - 1);
    void* zeros = mmap(reinterpret_cast<void*>(page), guard.page, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      note_fault(guard.ranges[slot], page);
      return;
    }
  }
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGBUS, &default_action, nullptr);
  raise(signal);
}

bool install_handler() {
  guard.page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action = {};
  action.sa_sigaction = on_bus_fault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGBUS, &action, nullptr) == 0;
}

bool handler_installed() {
  static const bool installed = install_handler();
  return installed;
}

}  // namespace

int guard_range(const char* begin, std::size_t length) {
  if (!handler_installed()) return -1;
  for (int i = 0; i < kGuardedRanges; ++i) {
    GuardedRange& range = guard.ranges[i];
    bool expected = false;
    if (!range.claimed.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) continue;
    range.first_fault.store(0, std::memory_order_relaxed);
    range.length.store(length, std::memory_order_release);
    range.begin.store(reinterpret_cast<std::uintptr_t>(begin), std::memory_order_release);
    return i;
  }
  return -1;
}

void unguard_range(int slot) {
  GuardedRange& range = guard.ranges[slot];
  range.begin.store(0, std::memory_order_release);
  range.length.store(0, std::memory_order_release);
  range.claimed.store(false, std::memory_order_release);
}

const char* first_fault_in_range(int slot) {
  return reinterpret_cast<const char*>(guard.ranges[slot].first_fault.load(std::memory_order_acquire));
}

}  // namespace travo
