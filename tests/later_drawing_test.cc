// Whole translations of drawings of later releases (tests/fixtures/later):
// each fixture, as ASCII and as binary DXF of its release's layout, gives
// exactly the CREATE and non-compatible files kept beside it, which were
// checked group by group against the rules of the later-release walk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include "stream/binary_layout.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

const std::string kFixtures = std::string(TRAVO_FIXTURE_DIR) + "/later/";

void append_little_endian(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void append_code(std::string& out, int code, BinaryLayout layout) {
  if (has_two_byte_codes(layout)) {
    append_little_endian(out, static_cast<std::uint64_t>(code), 2);
  } else if (code >= kCodeEscape) {
    out.push_back(static_cast<char>(kCodeEscape));
    append_little_endian(out, static_cast<std::uint64_t>(code), 2);
  } else {
    out.push_back(static_cast<char>(code));
  }
}

void append_value(std::string& out, BinaryValueType type, const std::string& value) {
  std::int64_t integer = std::strtoll(value.c_str(), nullptr, 10);
  switch (type) {
    case BinaryValueType::kReal: {
      double real = std::strtod(value.c_str(), nullptr);
      std::uint64_t bits;
      std::memcpy(&bits, &real, sizeof bits);
      append_little_endian(out, bits, 8);
      break;
    }
    case BinaryValueType::kInt8: append_little_endian(out, static_cast<std::uint64_t>(integer), 1); break;
    case BinaryValueType::kInt16: append_little_endian(out, static_cast<std::uint64_t>(integer), 2); break;
    case BinaryValueType::kInt32: append_little_endian(out, static_cast<std::uint64_t>(integer), 4); break;
    case BinaryValueType::kInt64: append_little_endian(out, static_cast<std::uint64_t>(integer), 8); break;
    case BinaryValueType::kBinaryChunk:
      out.push_back(static_cast<char>(value.size() / 2));
      for (std::size_t i = 0; i + 1 < value.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(value.substr(i, 2), nullptr, 16)));
      }
      break;
    default: out += value + '\0'; break;
  }
}

// The binary DXF of `layout` that holds the groups of the ASCII drawing
// `ascii`, every value stored in the form its code takes in that layout.
std::string to_later_binary(const std::string& ascii, BinaryLayout layout) {
  std::string out("AutoCAD Binary DXF\r\n\x1a", 21);
  out.push_back('\0');
  std::istringstream in(ascii);
  std::string code_text, value;
  while (std::getline(in, code_text) && std::getline(in, value)) {
    int code = std::atoi(code_text.c_str());
    append_code(out, code, layout);
    append_value(out, binary_value_type(code, layout), value);
  }
  return out;
}

struct FixtureCase {
  const char* name;
  // The layout of its binary twin; kUnknown for a drawing that goes the way
  // of Release 10 drawings, whose binary form is tested with theirs.
  BinaryLayout binary_layout;
};

TEST(LaterDrawingTest, FixturesGiveTheirExpectedFilesAsAsciiAndAsBinary) {
  const FixtureCase cases[] = {
      {"r12_drawing", BinaryLayout::kRelease12},  {"r2000_drawing", BinaryLayout::kRelease13},
      {"r2007_utf8", BinaryLayout::kRelease13},   {"noheader_markers", BinaryLayout::kRelease13OneByteCodes},
      {"noheader_plain", BinaryLayout::kUnknown},
  };
  for (const FixtureCase& c : cases) {
    std::string input = read_file(kFixtures + c.name + ".dxf");
    std::string create = read_file(kFixtures + c.name + ".create");
    std::string noncompatible = read_file(kFixtures + c.name + ".del");
    bool has_twin = c.binary_layout != BinaryLayout::kUnknown;
    std::string binary = has_twin ? to_later_binary(input, c.binary_layout) : std::string();
    for (const std::string* form : {&input, &binary}) {
      if (form == &binary && !has_twin) continue;
      const char* label = form == &input ? " (ascii)" : " (binary)";
      RunResult r = translate_text(*form);
      EXPECT_EQ(0, r.status) << c.name << label << r.console;
      EXPECT_EQ(create, r.create) << c.name << label;
      EXPECT_EQ(noncompatible, r.noncompatible) << c.name << label;
      EXPECT_TRUE(r.crlf_ok) << c.name << label;
    }
  }
}

struct StopCase {
  const char* name;
  std::string input;
  const char* message;
};

TEST(LaterDrawingTest, MalformedBinaryDrawingsStopIncomplete) {
  using namespace std::string_literals;
  const std::string start =
      to_later_binary(read_file(kFixtures + "r2000_drawing.dxf"), BinaryLayout::kRelease13);
  const std::string head = start.substr(0, start.find("ENTITIES"s) + 9);
  const StopCase cases[] = {
      {"group code no release has", head + "\x10\x27"s + "x\0"s, "INVALID BINARY FORMAT"},
      {"string holding a line end", head + "\0\0LI\nNE\0"s, "INVALID BINARY FORMAT"},
      {"real that is no number", head + "\x0a\0"s + "\0\0\0\0\0\0\xf8\x7f"s, "INVALID BINARY FORMAT"},
      {"cut in a group", head + "\0\0LIN"s, "UNEXPECTED END OF FILE"},
      {"cut after a group", head, "UNEXPECTED END OF FILE"},
  };
  for (const StopCase& c : cases) {
    RunResult r = translate_text(c.input);
    EXPECT_EQ(2, r.status) << c.name;
    EXPECT_NE(std::string::npos,
              r.console.find("ERROR - "s + c.message + "\nWARNING: NEW DXF FILE INCOMPLETE!"))
        << c.name << r.console;
    EXPECT_EQ(std::string::npos, r.console.find("COMPLETE,")) << c.name;
  }
}

// A TRANSLATE file that cannot be positioned, such as a pipe, is told by
// the bytes it has given and read on from them.
TEST(LaterDrawingTest, DrawingFromAPipe) {
  const std::string input = read_file(kFixtures + "r12_drawing.dxf");
  TempDir dir;
  ASSERT_EQ(0, mkfifo(dir.file("in.dxf").c_str(), 0600));
  std::thread writer([&] {
    int fd = ::open(dir.file("in.dxf").c_str(), O_WRONLY);
    for (std::size_t at = 0; fd >= 0 && at < input.size();) {
      ssize_t n = ::write(fd, input.data() + at, std::min<std::size_t>(input.size() - at, 100));
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    if (fd >= 0) ::close(fd);
  });
  RunResult r = run_in(dir, {"in.dxf", "out.dxf"}, dir.file("out.dxf"), dir.file("out.del"));
  writer.join();
  EXPECT_EQ(0, r.status) << r.console;
  EXPECT_EQ(read_file(kFixtures + "r12_drawing.create"), r.create);
  EXPECT_EQ(read_file(kFixtures + "r12_drawing.del"), r.noncompatible);
}

}  // namespace
}  // namespace travo::test
