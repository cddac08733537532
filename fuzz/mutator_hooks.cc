// libFuzzer's mutation hooks for travo_fuzz: a share of the mutations
// change the drawing group by group, the rest go to libFuzzer's own byte
// mutations; crossover splices the groups of two inputs. Compiled without
// coverage instrumentation, so that the mutator's own branches do not
// count as coverage of the translator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/group_mutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

// Percent of the mutations given to the group mutator unless
// TRAVO_FUZZ_GROUP_SHARE (0 to 100) says otherwise.
constexpr unsigned kDefaultGroupShare = 50;

unsigned group_share() {
  const char* text = std::getenv("TRAVO_FUZZ_GROUP_SHARE");
  if (text == nullptr || *text == '\0') return kDefaultGroupShare;
  char* end = nullptr;
  unsigned long share = std::strtoul(text, &end, 10);
  return *end == '\0' && share <= 100 ? static_cast<unsigned>(share) : kDefaultGroupShare;
}

// The mutator and its buffers, kept from input to input; libFuzzer calls
// the hooks from one thread.
travo::fuzz::GroupMutator& mutator() {
  static travo::fuzz::GroupMutator instance;
  return instance;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  static const unsigned share = group_share();
  // The low bits choose the mutator; the group mutator draws its steps
  // from the whole seed.
  if (seed % 100 < share) return mutator().mutate(data, size, max_size, seed);
  return LLVMFuzzerMutate(data, size, max_size);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* a, std::size_t a_size,
                                                 const std::uint8_t* b, std::size_t b_size, std::uint8_t* out,
                                                 std::size_t max_size, unsigned int seed) {
  return mutator().splice(a, a_size, b, b_size, out, max_size, seed);
}
