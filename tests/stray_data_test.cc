// Files that hold no drawing at all, and drawings with more stray data in a
// row than any real drawing holds: each stops within the bound, not after
// filling the non-compatible file's disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/translation_harness.h"
#include "translation/marker_scan.h"

namespace travo::test {
namespace {

// Somewhat more bytes than one scan may pass over.
const std::size_t kBeyondBound = kStrayDataLimit + (kStrayDataLimit >> 3);

// Lines of printable characters from a fixed pseudo-random sequence, about
// `bytes` long, an even number of them; none begins with a blank.
std::string random_text(std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 300);
  std::uint32_t state = 12345;
  for (std::size_t lines = 0; text.size() < bytes || lines % 2 != 0; ++lines) {
    state = state * 1103515245u + 12345u;
    std::size_t length = 20 + (state >> 16) % 100;
    for (std::size_t i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      text += static_cast<char>('!' + (state >> 16) % 94);
    }
    text += '\n';
  }
  return text;
}

// `line` repeated to about `bytes`.
std::string repeated(const std::string& line, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + line.size());
  while (text.size() < bytes) text += line;
  return text;
}

// The section's first group code is not 0: the walk passes over the lines
// that follow as stray data until one is "  0".
const std::string kEntitiesStart = "  0\nSECTION\n  2\nENTITIES\n 10\n";
const std::string kHeader = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1006\n  0\nENDSEC\n";
const std::string kEntitiesEnd = "  0\nLINE\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";

struct StrayCase {
  const char* name;
  std::string input;
  const char* error;
};

TEST(StrayData, StopsWithinTheBound) {
  const std::vector<StrayCase> cases = {
      {"a file of zeros", std::string(kBeyondBound, '\0'), "NO DXF DATA FOUND"},
      {"a file of random text", random_text(kBeyondBound), "NO DXF DATA FOUND"},
      {"stray lines in the ENTITIES section",
       kEntitiesStart + repeated(std::string(99, 'x') + "\n", kBeyondBound) + kEntitiesEnd,
       "TOO MUCH STRAY DATA"},
      {"random text after a section", kHeader + random_text(kBeyondBound), "TOO MUCH STRAY DATA"},
  };
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = translate_text(c.input);
    EXPECT_EQ(2, r.status);
    EXPECT_NE(std::string::npos,
              r.console.find(std::string("\nERROR - ") + c.error + "\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
        << r.console.substr(r.console.size() > 300 ? r.console.size() - 300 : 0);
    EXPECT_NE(std::string::npos, r.log.find(std::string("ERROR - ") + c.error));
    EXPECT_LT(r.noncompatible.size(), kStrayDataLimit + 4096);
  }
}

TEST(StrayData, StrayDataUnderTheBoundIsKeptAsBefore) {
  const std::string junk = random_text(4 << 20);
  const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
  // (Compared as a whole: a line-by-line difference of texts this long
  // would take the test's memory.)
  const std::string clean_create = translate_text(entities + kEntitiesEnd, {"/C"}).create;
  RunResult before_sections = translate_text(junk + entities + kEntitiesEnd, {"/C"});
  EXPECT_EQ(0, before_sections.status);
  EXPECT_TRUE(junk + entities + "  0\nENDSEC\n  0\nEOF\n" == before_sections.noncompatible);
  EXPECT_EQ(clean_create, before_sections.create);

  // One more line, so that the entity's code lines stand where codes do.
  const std::string odd_junk = junk + "x\n";
  RunResult in_entities = translate_text(kEntitiesStart + odd_junk + kEntitiesEnd, {"/C"});
  EXPECT_EQ(0, in_entities.status);
  EXPECT_EQ(clean_create, in_entities.create);
  EXPECT_TRUE(kEntitiesStart + odd_junk + "  0\nENDSEC\n  0\nEOF\n" == in_entities.noncompatible);
}

}  // namespace
}  // namespace travo::test
