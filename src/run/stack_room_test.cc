// Tests that the stack is grown ahead: its pages are mapped before the run needs them.
#include "run/stack_room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace travo {
namespace {

// AddressSanitizer may keep a frame's arrays on a stack of its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif

// The size of the mapping marked [stack] in /proc/self/maps, 0 if none.
unsigned long long stack_mapping_size() {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return 0;
  char line[512];
  unsigned long long size = 0;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long long from = 0, to = 0;
    if (std::strstr(line, "[stack]") != nullptr && std::sscanf(line, "%llx-%llx", &from, &to) == 2)
      size = to - from;
  }
  std::fclose(maps);
  return size;
}

TEST(StackRoom, TheStackIsMappedDownToTheRoomTouched) {
  if (kAddressSanitized) GTEST_SKIP() << "the sanitizer may move the room off the stack";
  grow_stack_ahead();
  // The room touched lies below this test's own frames, which are already
  // mapped, so the mapping holds at least the room itself.
  EXPECT_GE(stack_mapping_size(), 256ull * 1024);
}

}  // namespace
}  // namespace travo
