// Tests of the LINE conversion: the same LINE gives the same CREATE text
// whichever way its groups are read.
#include "geometry/line_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

using test::groups;

class LineConversionTest : public test::StreamTest {
 protected:
  // Translates the LINE whose groups after its name are `text`, followed
  // by the start of the next entity; returns the CREATE text.
  std::string translated(const std::string& text) {
    SetUp();
    load("  0\nLINE\n" + text + "  0\nEOF\n");
    t().reader.read_code(t().code_line);
    t().reader.read_value(t().value_line, 0);
    EXPECT_EQ(HandlerResult::kWriteCompatible, translate_line(t(), NO_CODES, HANDLE_Z_CODES));
    write_buffer(t().create_file, t().compatible_buffer);
    EXPECT_EQ("  0\n", std::string(t().code_line.view()));
    return create_text();
  }
};

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Groups held whole in the input (LF line ends) are looked at where they
// stand; CR LF ones go through the line buffers.
TEST_F(LineConversionTest, GroupsGiveTheSameLineWhereverTheyAreRead) {
  const std::vector<std::vector<std::string>> cases = {
      {"8", "WALLS", "10", "1.5", "20", "2.25", "30", "0", "11", "3", "21", "4", "31", "0"},
      {"5", "3E9", "8", "ROOF", "39", "37.75", "10", "1", "20", "2", "30", "8", "11", "3", "21", "4", "31",
       "67.25"},
      {"8", "0", "62", "1", "10", "1e300", "20", "abc", "30", "2.5", "31", "2.5", "210", "0", "230", "1"},
      {"10", "1.25", "10", "2.5", "11", "123456789.123456789", "6", "DASHED", "32", "5"},
  };
  for (const std::vector<std::string>& line : cases) {
    const std::string lf = groups(line);
    EXPECT_EQ(translated(with_crlf(lf)), translated(lf)) << line[1];
  }
}

}  // namespace
}  // namespace travo
