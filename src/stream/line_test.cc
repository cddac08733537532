// Tests of the line helpers: prefixes and value texts.
#include "stream/line.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

// A byte-by-byte reference for begins_with.
bool begins_with_bytewise(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

TEST(BeginsWith, AgreesWithAByteByByteCompareForEveryPrefixLength) {
  const std::string name = "DIMENSIONS\n";
  for (std::size_t n = 0; n <= name.size(); ++n) {
    const std::string prefix = name.substr(0, n);
    std::string texts[] = {name, prefix, name.substr(0, n > 0 ? n - 1 : 0), "X" + name, name};
    // A difference at each place of the prefix in turn.
    for (std::size_t at = 0; at < n; ++at) {
      std::string changed = name;
      changed[at] = static_cast<char>(changed[at] + 1);
      EXPECT_EQ(begins_with_bytewise(changed, prefix), begins_with(changed, prefix)) << n << " at " << at;
    }
    for (const std::string& text : texts) {
      EXPECT_EQ(begins_with_bytewise(text, prefix), begins_with(text, prefix)) << n << " " << text;
    }
  }
}

}  // namespace
}  // namespace travo
