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

// The head's z tests: equal z lines are one number, different lines may
// be too, and a start z of zero written as any zero leaves out the
// elevation; read where they stand and through the line buffers alike.
TEST_F(LineConversionTest, ZCoordinatesDecideTheHeadByTheirNumbers) {
  struct Case {
    std::vector<std::string> z_groups;
    std::string head;  // the CREATE text before " 10"
  };
  const std::string flat = "  0\r\nLINE\r\n  8\r\n0\r\n";
  const Case cases[] = {
      {{"30", "0.0", "31", "0.0"}, flat},
      {{"30", "0", "31", "0.0"}, flat},
      {{"30", "-0.0", "31", "0"}, flat},
      {{"30", "0.00001", "31", "0.00001"}, flat + "  38\r\n0.0000\r\n"},
      {{"30", "2.5", "31", "2.50"}, flat + "  38\r\n2.5000\r\n"},
      {{"30", "1e1", "31", "10"}, flat + "  38\r\n10.0000\r\n"},
      {{"30", "5", "30", "abc", "31", "5"}, flat + "  38\r\n5.0000\r\n"},
      {{"30", "1.0", "31", "2.0"}, "  0\r\n3DLINE\r\n  8\r\n0\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> line = {"8", "0", "10", "1", "20", "2", "11", "3", "21", "4"};
    line.insert(line.end(), c.z_groups.begin(), c.z_groups.end());
    const std::string lf = groups(line);
    const bool is_3dline = c.head.find("3DLINE") != std::string::npos;
    const std::string expected =
        c.head + " 10\r\n1.0000\r\n 20\r\n2.0000\r\n" + (is_3dline ? " 30\r\n1.0000\r\n" : "") +
        " 11\r\n3.0000\r\n 21\r\n4.0000\r\n" + (is_3dline ? " 31\r\n2.0000\r\n" : "");
    EXPECT_EQ(expected, translated(lf)) << c.z_groups[1];
    EXPECT_EQ(expected, translated(with_crlf(lf))) << c.z_groups[1] << " with CR LF";
  }
}

}  // namespace
}  // namespace travo
