// Tests that the stack is grown ahead: its pages are mapped before the run needs them.
#include "run/stack_room.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/sanitizers.h"

namespace travo {
namespace {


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
  // AddressSanitizer may keep a frame's arrays on a stack of its own.
  if (test::kAddressSanitized) GTEST_SKIP() << "the sanitizer may move the room off the stack";
  grow_stack_ahead();
  // The room touched lies below this test's own frames, which are already
  // mapped, so the mapping holds at least the room itself.
  EXPECT_GE(stack_mapping_size(), 256ull * 1024);
}

}  // namespace
}  // namespace travo
