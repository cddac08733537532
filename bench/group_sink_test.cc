// Tests of the ASCII and binary group encodings of the drawing generator.
#include "group_sink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace bench {
namespace {

// With a null output the sink keeps its whole text, so text() returns everything that `write`
// encoded. The result is a copy, because the sink dies on return. A plain function pointer takes
// only lambdas without captures.
std::string ascii(void (*write)(GroupSink&), LineEnd line_end = LineEnd::lf) {
  GroupSink sink(nullptr, Encoding::ascii, line_end);
  write(sink);
  return sink.text();
}

// The binary text after the sentinel.
std::string binary(void (*write)(GroupSink&)) {
  // The sentinel is written first, so cutting 22 bytes leaves the groups alone and the tests can
  // spell out their bytes from the first group code.
  GroupSink sink(nullptr, Encoding::binary, LineEnd::lf);
  write(sink);
  return sink.text().substr(BINARY_SENTINEL_SIZE);
}

// The cases sit on both sides of the range limits, such as 59 and 60, 79 and 80, 209 and 210, 239
// and 240, where an off-by-one in value_type() would show.
TEST(ValueTypeTest, FollowsTheGroupCodeRanges) {
  struct Case {
    int code;
    ValueType type;
  };
  const Case cases[] = {
      {0, ValueType::string},   {9, ValueType::string},   {10, ValueType::real},    {38, ValueType::real},
      {59, ValueType::real},    {60, ValueType::integer}, {70, ValueType::integer}, {79, ValueType::integer},
      {80, ValueType::string},  {209, ValueType::string}, {210, ValueType::real},   {239, ValueType::real},
      {240, ValueType::string}, {255, ValueType::string},
  };
  for (const Case& c : cases) EXPECT_EQ(c.type, value_type(c.code)) << "code " << c.code;
}

TEST(AppendRealTest, WritesFixedPointWithOneToSixDecimals) {
  struct Case {
    double value;
    const char* text;
  };
  // Rounding to six decimals decides the small values: 0.0000006 rounds up to 0.000001, while
  // 0.0000004 rounds to zero. Its negative twin must also lose the sign, giving "0.0" and not
  // "-0.0".
  const Case cases[] = {
      {0.0, "0.0"},
      {2.0, "2.0"},
      {-0.25, "-0.25"},
      {123.456789, "123.456789"},
      {10000.0, "10000.0"},
      {0.0000004, "0.0"},
      {-0.0000004, "0.0"},
      {0.0000006, "0.000001"},
      {2447893.54321, "2447893.54321"},
      {-100.5, "-100.5"},
      {0.069444, "0.069444"},
  };
  for (const Case& c : cases) {
    std::string text;
    append_real(text, c.value);
    EXPECT_EQ(c.text, text) << "value " << c.value;
  }
}

// The codes 0 and 8 get two blanks, and 999 fills the three columns with none.
TEST(AsciiSinkTest, RightJustifiesCodesInThreeColumns) {
  EXPECT_EQ("  0\nLINE\n  8\nWALLS\n999\nnote\n", ascii([](GroupSink& s) {
              s.string(0, "LINE");
              s.string(8, "WALLS");
              s.string(999, "note");
            }));
}

// The sign counts towards the width: -7 takes four blanks, 256 three, and 123456 fills the six
// columns.
TEST(AsciiSinkTest, RightJustifiesIntegersInSixColumns) {
  EXPECT_EQ(" 70\n     0\n 62\n   256\n 70\n    -7\n 71\n123456\n", ascii([](GroupSink& s) {
              s.integer(70, 0);
              s.integer(62, 256);
              s.integer(70, -7);
              s.integer(71, 123456);
            }));
}

TEST(AsciiSinkTest, WritesAPointAsThreeGroups) {
  EXPECT_EQ(" 11\n1.5\n 21\n-2.0\n 31\n0.125\n", ascii([](GroupSink& s) { s.point(11, 1.5, -2.0, 0.125); }));
}

// Both the code line and the value line of a group must end in CR LF.
TEST(AsciiSinkTest, EndsEveryLineWithCrLfWhenAsked) {
  EXPECT_EQ("  0\r\nEOF\r\n 40\r\n1.0\r\n 70\r\n     1\r\n", ascii(
                                                                 [](GroupSink& s) {
                                                                   s.string(0, "EOF");
                                                                   s.real(40, 1.0);
                                                                   s.integer(70, 1);
                                                                 },
                                                                 LineEnd::crlf));
}

// The limit applies to the value alone: of 300 characters 254 remain, and the line end still
// follows the cut.
TEST(AsciiSinkTest, CutsStringsAt254Characters) {
  std::string text = ascii([](GroupSink& s) { s.string(1, std::string(300, 'x')); });
  EXPECT_EQ("  1\n" + std::string(254, 'x') + "\n", text);
}

TEST(BinarySinkTest, OpensWithTheSentinel) {
  GroupSink sink(nullptr, Encoding::binary, LineEnd::lf);
  // The explicit length matters in the comparison below: a string built from the literal alone
  // would stop before the final NUL and have 21 bytes.
  ASSERT_EQ(22u, sink.text().size());
  EXPECT_EQ(std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), sink.text());
  EXPECT_EQ(22u, sink.bytes());
}

TEST(BinarySinkTest, WritesStringsWithAClosingNul) {
  // The expected text is split after \x05 because a hex escape takes every hex digit that follows,
  // so "\x051F" would be read as one escape and not as the code 5 before "1F". The lengths 17 and
  // 3 keep the embedded NULs.
  EXPECT_EQ(std::string("\x00SECTION\x00\x08WALLS\x00\x05", 17) + std::string("1F\0", 3),
            binary([](GroupSink& s) {
              s.string(0, "SECTION");
              s.string(8, "WALLS");
              s.string(5, "1F");
            }));
}

TEST(BinarySinkTest, WritesIntegersAsTwoBytesLittleEndian) {
  // Code 70 is 0x46 and 62 is 0x3e. Each group is one code byte and two value bytes, so 256 ends
  // as 00 01 and -1 as ff ff.
  EXPECT_EQ(std::string("\x46\x01\x00\x46\xff\xff\x3e\x00\x01", 9), binary([](GroupSink& s) {
              s.integer(70, 1);
              s.integer(70, -1);
              s.integer(62, 256);
            }));
}

TEST(BinarySinkTest, WritesRealsAsEightBytesLittleEndian) {
  // 1.5 is 0x3FF8000000000000; -2.0 is 0xC000000000000000.
  EXPECT_EQ(std::string("\x0a\0\0\0\0\0\0\xf8\x3f\xd2\0\0\0\0\0\0\0\xc0", 18), binary([](GroupSink& s) {
              s.real(10, 1.5);
              s.real(210, -2.0);
            }));
}

TEST(BinarySinkTest, KeepsRealsUnrounded) {
  std::string text = binary([](GroupSink& s) { s.real(40, 0.1); });
  double value;
  ASSERT_EQ(9u, text.size());
  // The value starts after the one-byte code, at an address that need not suit a double, hence the
  // memcpy. It reads in the byte order of the host, so the comparison expects a little-endian
  // machine.
  std::memcpy(&value, text.data() + 1, sizeof value);
  EXPECT_EQ(0.1, value);
}

// The binary text after the sentinel in the Release 2000 layout.
std::string binary_2000(void (*write)(GroupSink&)) {
  // The same as binary() but with two-byte codes, which codes above 255 need.
  GroupSink sink(nullptr, Encoding::binary, LineEnd::lf, Layout::release2000);
  write(sink);
  return sink.text().substr(BINARY_SENTINEL_SIZE);
}

TEST(LaterValueTypeTest, FollowsTheCodeRangesOfTheLaterReleases) {
  struct Case {
    int code;
    ValueType type;
    int integer_bytes;
  };
  const Case cases[] = {
      {0, ValueType::string, 2},    {10, ValueType::real, 2},     {70, ValueType::integer, 2},
      {90, ValueType::integer, 4},  {100, ValueType::string, 2},  {105, ValueType::string, 2},
      {140, ValueType::real, 2},    {160, ValueType::integer, 8}, {175, ValueType::integer, 2},
      {210, ValueType::real, 2},    {281, ValueType::integer, 2}, {290, ValueType::integer, 1},
      {330, ValueType::string, 2},  {370, ValueType::integer, 2}, {420, ValueType::integer, 4},
      {1000, ValueType::string, 2}, {1010, ValueType::real, 2},   {1071, ValueType::integer, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type, later_value_type(c.code)) << "code " << c.code;
    // The width is compared for integer codes alone, so the 2 in the rows of reals and strings is
    // never checked.
    if (c.type == ValueType::integer) {
      EXPECT_EQ(c.integer_bytes, later_integer_bytes(c.code)) << "code " << c.code;
    }
  }
}

TEST(BinarySinkTest, Release2000WritesTwoByteCodesAndIntegersOfTheirWidth) {
  // Codes go low byte first: 330 is 0x014A and gives 4a 01, 1071 is 0x042F and gives 2f 04. The
  // values differ in width: four bytes for 90 and 1071, one for the flag 290.
  EXPECT_EQ(std::string("\x00\x00LINE\x00\x4a\x01\x01\x00\x5a\x00\x02\x00\x00\x00", 17) +
                std::string("\x22\x01\x01\x2f\x04\xff\xff\xff\xff", 9),
            binary_2000([](GroupSink& s) {
              s.string(0, "LINE");
              s.string(330, "\x01");
              s.integer(90, 2);
              s.integer(290, 1);
              s.integer(1071, -1);
            }));
}

TEST(GroupSinkTest, FlushedFileHoldsWhatAnUnflushedSinkHolds) {
  auto write = [](GroupSink& s) {
    for (int i = 0; i < 100000; ++i) {
      s.string(0, "VERTEX");
      s.point(10, i * 0.5, -i * 0.25, 1.0);
      s.integer(70, 64);
    }
  };
  for (Encoding encoding : {Encoding::ascii, Encoding::binary}) {
    // Without an output this sink never writes out its text, so it serves as the reference for the
    // file.
    GroupSink memory(nullptr, encoding, LineEnd::crlf);
    write(memory);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(nullptr, file);
    std::uint64_t bytes;
    {
      // The inner scope ends the sink before the file is read back. The flush is checked and the
      // byte count saved while the sink still exists.
      GroupSink sink(file, encoding, LineEnd::crlf);
      write(sink);
      ASSERT_TRUE(sink.flush());
      bytes = sink.bytes();
    }
    std::string content(bytes, '\0');
    std::rewind(file);
    ASSERT_EQ(bytes, std::fread(content.data(), 1, bytes, file));
    // Reading exactly `bytes` bytes would not notice extra ones, so the next read must meet the
    // end of the file.
    EXPECT_EQ(EOF, std::fgetc(file));
    std::fclose(file);
    // In binary one round takes 8 + 27 + 3 = 38 bytes, so 100000 rounds and the sentinel make
    // 3,800,022, well over the 2,097,152 asked for here.
    EXPECT_GT(bytes, 2u << 20) << "the text must span several flushes";
    EXPECT_EQ(memory.text().size(), bytes);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of text.
    EXPECT_TRUE(memory.text() == content);
  }
}

}  // namespace
}  // namespace bench
