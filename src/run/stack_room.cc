// Grows the run's stack ahead of the translation.
#include "run/stack_room.h"

#include <sys/resource.h>

#include <cstddef>

namespace travo {

namespace {

// Twice what the deepest runs measured use (about 130 KiB of stack on
// drawings of Release 10 and of later releases, ASCII and binary, threads
// or none), and well inside the usual 8 MiB stack.
constexpr std::size_t kStackRoom = 256 * 1024;
constexpr std::size_t kPage = 4096;

// The room to touch: kStackRoom, or half the stack limit where that is less.
std::size_t stack_room() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kStackRoom;
  std::size_t half = static_cast<std::size_t>(limit.rlim_cur / 2);
  return half < kStackRoom ? half : kStackRoom;
}

__attribute__((noinline)) void touch_pages(std::size_t room) {
  [[maybe_unused]] volatile char pages[kStackRoom];
  for (std::size_t at = kStackRoom - room; at < kStackRoom; at += kPage) pages[at] = 0;
  pages[kStackRoom - room] = 0;
}

}  // namespace

void grow_stack_ahead() { touch_pages(stack_room()); }

}  // namespace travo
