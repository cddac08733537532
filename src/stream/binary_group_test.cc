// Tests of the decoder of binary DXF groups on bytes made by hand.
#include "stream/binary_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "stream/shortest_real.h"

namespace travo {
namespace {

using Layout = BinaryLayout;
using Type = BinaryValueType;
using namespace std::string_literals;

// `count` bytes of `value`, least significant first.
std::string little_endian(std::uint64_t value, int count) {
  std::string bytes;
  // The inverse of the decoder's byte reading: 1001 in two bytes becomes E9 03.
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

// A one-byte group code. Codes from 128 to 255 keep their bit pattern through the cast to char.
std::string code1(int code) { return std::string(1, static_cast<char>(code)); }
// The byte FF followed by the code in two bytes, so 1001 becomes FF E9 03. This is for layouts
// with one-byte codes that know the escape.
std::string escaped(int code) {
  std::string bytes(1, '\xFF');
  return bytes + little_endian(static_cast<std::uint16_t>(code), 2);
}
std::string code2(int code) { return little_endian(static_cast<std::uint16_t>(code), 2); }
// The cast to unsigned keeps the two's complement bits: -2 becomes 65534, written as FE FF.
std::string int16(int value) { return little_endian(static_cast<std::uint16_t>(value), 2); }
std::string int32(std::int32_t value) { return little_endian(static_cast<std::uint32_t>(value), 4); }
std::string int64(std::int64_t value) { return little_endian(static_cast<std::uint64_t>(value), 8); }
std::string real(double value) {
  // Copies the bits of the double, so that -0.0, infinities and NaN reach the decoder exactly as
  // given.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return little_endian(bits, 8);
}
// Adds the NUL that ends a string value in binary DXF. Being a std::string, the result counts that
// byte in its size.
std::string str(const std::string& text) { return text + '\0'; }

// Decodes byte strings into one group that lives for the whole test. Decoding twice in a test
// therefore also checks that nothing of the first group leaks into the second.
class BinaryGroupTest : public ::testing::Test {
 protected:
  std::ptrdiff_t decode(const std::string& bytes, Layout layout) {
    // Passes the exact size of `bytes` as what is available, so a test controls where the input
    // ends by the string it builds.
    return decode_binary_group(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), layout,
                               group());
  }
  BinaryGroup& group() { return *group_; }

 private:
  std::unique_ptr<BinaryGroup> group_ = std::make_unique<BinaryGroup>();
};

// One well-formed group and what it must decode to. `bytes` must hold exactly one whole group,
// code and value, because the tests compare its size with the bytes taken and cut it at each
// position.
struct GroupCase {
  const char* name;
  Layout layout;
  std::string bytes;
  int code;
  Type type;
  std::string text;
};

// One group of each value type of each layout.
const GroupCase kGroupCases[] = {
    {"R10 string", Layout::kRelease10, code1(0) + str("SECTION"), 0, Type::kString, "SECTION"},
    {"R10 real", Layout::kRelease10, code1(10) + real(1.5), 10, Type::kReal, "1.5"},
    {"R10 extrusion", Layout::kRelease10, code1(230) + real(-1.0), 230, Type::kReal, "-1.0"},
    {"R10 int16", Layout::kRelease10, code1(70) + int16(-2), 70, Type::kInt16, "-2"},
    {"R10 other codes are strings", Layout::kRelease10, code1(140) + str("X"), 140, Type::kString, "X"},
    {"R10 byte 255 is a code", Layout::kRelease10, code1(255) + str("A"), 255, Type::kString, "A"},
    {"R12 string", Layout::kRelease12, code1(8) + str("LAYER 1"), 8, Type::kString, "LAYER 1"},
    {"R12 empty string", Layout::kRelease12, code1(1) + str(""), 1, Type::kString, ""},
    {"R12 real", Layout::kRelease12, code1(40) + real(0.25), 40, Type::kReal, "0.25"},
    {"R12 dimension real", Layout::kRelease12, code1(140) + real(0.18), 140, Type::kReal, "0.18"},
    {"R12 int16", Layout::kRelease12, code1(62) + int16(256), 62, Type::kInt16, "256"},
    {"R12 dimension int16", Layout::kRelease12, code1(176) + int16(7), 176, Type::kInt16, "7"},
    {"R12 DIMSTYLE handle", Layout::kRelease12, code1(105) + str("1A"), 105, Type::kString, "1A"},
    {"R12 escaped string", Layout::kRelease12, escaped(1001) + str("ACAD"), 1001, Type::kString, "ACAD"},
    {"R12 escaped real", Layout::kRelease12, escaped(1040) + real(2.0), 1040, Type::kReal, "2.0"},
    {"R12 escaped int16", Layout::kRelease12, escaped(1070) + int16(-32768), 1070, Type::kInt16, "-32768"},
    {"R12 escaped long", Layout::kRelease12, escaped(1071) + int32(999999), 1071, Type::kInt32, "999999"},
    {"R12 escaped chunk", Layout::kRelease12, escaped(1004) + "\x03\x01\xAB\xFF"s, 1004, Type::kBinaryChunk,
     "01ABFF"},
    {"R12 escaped low code", Layout::kRelease12, escaped(10) + real(3.0), 10, Type::kReal, "3.0"},
    {"R13 1-byte string", Layout::kRelease13OneByteCodes, code1(100) + str("AcDbEntity"), 100, Type::kString,
     "AcDbEntity"},
    {"R13 1-byte int32", Layout::kRelease13OneByteCodes, code1(90) + int32(-1), 90, Type::kInt32, "-1"},
    {"R13 1-byte escaped handle", Layout::kRelease13OneByteCodes, escaped(330) + str("1F"), 330,
     Type::kString, "1F"},
    {"R13 1-byte escaped int16", Layout::kRelease13OneByteCodes, escaped(280) + int16(1), 280, Type::kInt16,
     "1"},
    {"R13 1-byte escaped boolean", Layout::kRelease13OneByteCodes, escaped(290) + "\x01"s, 290, Type::kInt8,
     "1"},
    {"R13 string", Layout::kRelease13, code2(0) + str("SECTION"), 0, Type::kString, "SECTION"},
    {"R13 handle", Layout::kRelease13, code2(5) + str("2E8"), 5, Type::kString, "2E8"},
    {"R13 real", Layout::kRelease13, code2(10) + real(-3.77072757768247), 10, Type::kReal,
     "-3.77072757768247"},
    {"R13 large real", Layout::kRelease13, code2(10) + real(1e20), 10, Type::kReal, "1e+20"},
    {"R13 negative zero", Layout::kRelease13, code2(20) + real(-0.0), 20, Type::kReal, "-0.0"},
    {"R13 int16", Layout::kRelease13, code2(70) + int16(1), 70, Type::kInt16, "1"},
    {"R13 int32", Layout::kRelease13, code2(90) + int32(std::numeric_limits<std::int32_t>::min()), 90,
     Type::kInt32, "-2147483648"},
    {"R13 int64", Layout::kRelease13, code2(160) + int64(-4294967296LL * 3), 160, Type::kInt64,
     "-12884901888"},
    {"R13 280 takes two bytes", Layout::kRelease13, code2(280) + int16(300), 280, Type::kInt16, "300"},
    {"R13 boolean false", Layout::kRelease13, code2(290) + "\x00"s, 290, Type::kInt8, "0"},
    {"R13 boolean true", Layout::kRelease13, code2(299) + "\x01"s, 299, Type::kInt8, "1"},
    {"R13 other boolean byte", Layout::kRelease13, code2(290) + "\xC8"s, 290, Type::kInt8, "200"},
    {"R13 chunk", Layout::kRelease13, code2(310) + "\x04\x00\x7F\x80\xFE"s, 310, Type::kBinaryChunk,
     "007F80FE"},
    {"R13 empty chunk", Layout::kRelease13, code2(310) + "\x00"s, 310, Type::kBinaryChunk, ""},
    {"R13 extended data string", Layout::kRelease13, code2(1000) + str("ezdxf"), 1000, Type::kString,
     "ezdxf"},
    {"R13 extended data long", Layout::kRelease13, code2(1071) + int32(123456789), 1071, Type::kInt32,
     "123456789"},
    {"R13 lineweight", Layout::kRelease13, code2(370) + int16(-3), 370, Type::kInt16, "-3"},
    {"R13 true color", Layout::kRelease13, code2(420) + int32(0x00FF8000), 420, Type::kInt32, "16744448"},
};

TEST_F(BinaryGroupTest, EachValueTypeOfEachLayoutDecodesToItsText) {
  for (const GroupCase& c : kGroupCases) {
    // The decoder must report the code bytes and the value bytes together, including a string's
    // NUL and a chunk's count byte.
    ASSERT_EQ(static_cast<std::ptrdiff_t>(c.bytes.size()), decode(c.bytes, c.layout)) << c.name;
    EXPECT_EQ(c.code, group().code) << c.name;
    EXPECT_EQ(c.type, group().type) << c.name;
    EXPECT_EQ(c.text, group().value()) << c.name;
    // Checked after value(), which for a real is what makes the text and sets its length.
    EXPECT_EQ('\0', group().text[group().length]) << c.name;
    EXPECT_EQ(BinaryFault::kNone, group().fault) << c.name;
  }
}

TEST_F(BinaryGroupTest, BytesOfTheNextGroupAreLeftAlone) {
  // In layouts with one-byte codes these bytes are not a proper group, but that does not matter:
  // the decoder has to stop at the end of the first group whatever follows.
  const std::string next = code2(0) + str("EOF");
  for (const GroupCase& c : kGroupCases) {
    EXPECT_EQ(static_cast<std::ptrdiff_t>(c.bytes.size()), decode(c.bytes + next, c.layout)) << c.name;
    EXPECT_EQ(c.text, group().value()) << c.name;
  }
}

// Each proper prefix of each group, from no bytes at all to all but the last, must give 0 and not
// a fault. The cuts fall inside escaped codes, before a string's NUL, within numbers and between
// the bytes of a chunk. A caller that reads its input in blocks depends on this to tell a group
// cut by a block's end from a bad one.
TEST_F(BinaryGroupTest, GroupCutShortAtAnyByteAsksForMore) {
  for (const GroupCase& c : kGroupCases) {
    for (std::size_t cut = 0; cut < c.bytes.size(); ++cut) {
      EXPECT_EQ(0, decode(c.bytes.substr(0, cut), c.layout)) << c.name << " cut at " << cut;
    }
  }
}

TEST_F(BinaryGroupTest, NumbersKeepTheirValues) {
  // 0.1 has no exact binary form, so the exact comparison below holds only if all eight bytes
  // arrive unchanged.
  decode(code2(10) + real(0.1), Layout::kRelease13);
  EXPECT_EQ(0.1, group().real);
  // The largest 64-bit value fills all eight bytes and would show a loss of width in either the
  // number or its text.
  decode(code2(160) + int64(std::numeric_limits<std::int64_t>::max()), Layout::kRelease13);
  EXPECT_EQ(std::numeric_limits<std::int64_t>::max(), group().integer);
  EXPECT_EQ("9223372036854775807", group().value());
  // FF FF must widen to -1 and not to 65535.
  decode(code1(70) + int16(-1), Layout::kRelease10);
  EXPECT_EQ(-1, group().integer);
  decode(code2(290) + "\x01"s, Layout::kRelease13);
  EXPECT_EQ(1, group().integer);
}

// The text a real's decoding leaves to be made later is the one the
// formatter writes at once for the same double.
std::string eager_text(double value) {
  char text[kMaxShortestRealChars];
  // The formatter's return value is the length of the text. Arguments are evaluated before the
  // constructor runs, so the buffer is filled by the time it is copied. The length also means that
  // no closing NUL is needed.
  return std::string(text, format_shortest_real(text, value));
}

TEST_F(BinaryGroupTest, RealTextMadeOnDemandIsTheFormattersText) {
  // Values chosen around edges: both zeros, small and large magnitudes, the smallest subnormal and
  // normal doubles, the largest finite one, and numbers that need up to 17 digits.
  const double table[] = {0.0,     -0.0,    1.0,     -1.0,   0.1,     1e-5,    1e-4,   123456789012345.0,
                          1e15,    1e16,    2.5e300, 5e-324, 2.2250738585072014e-308,   1.7976931348623157e308,
                          0.30000000000000004,        -1234.5, 1.0 / 3.0, 6.02214076e23};
  for (double value : table) {
    // Two bytes of code and eight of the double.
    ASSERT_EQ(10, decode(code2(10) + real(value), Layout::kRelease13));
    // -0.0 and 0.0 compare equal here, so only the text check below can tell them apart.
    EXPECT_EQ(value, group().real);
    EXPECT_EQ(eager_text(value), group().value()) << eager_text(value);
    EXPECT_EQ('\0', group().text[group().length]);
  }
  // The fixed seed gives the same sequence in each run, so a failure can be repeated.
  std::mt19937_64 bits_source(20261222);
  for (int i = 0; i < 20000; ++i) {
    // Random bits rather than random numbers spread the values over the whole range of exponents,
    // and over both signs.
    std::uint64_t bits = bits_source();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Patterns with all exponent bits set are infinities or NaN, which the decoder refuses. They
    // are about one in 2048, so nearly all rounds do test a value.
    if (!std::isfinite(value)) continue;
    // One byte of code here, since release 10 codes take a single byte, and eight of the double.
    ASSERT_EQ(9, decode(code1(40) + real(value), Layout::kRelease10));
    // Stops at the first difference and prints the bit pattern, which names the double exactly.
    ASSERT_EQ(eager_text(value), group().value()) << bits;
  }
}

TEST_F(BinaryGroupTest, GroupAfterARealHasItsOwnText) {
  // value() is deliberately not called on this real, so its text is still pending when the next
  // group is decoded. If the decoder did not clear that flag, the call below would return "2.5" in
  // place of "TEXT".
  decode(code2(10) + real(2.5), Layout::kRelease13);
  decode(code2(1) + str("TEXT"), Layout::kRelease13);
  EXPECT_EQ("TEXT", group().value());
  decode(code2(10) + real(2.5), Layout::kRelease13);
  // The same check for an integer, whose text is written by another decoding function.
  decode(code2(70) + int16(7), Layout::kRelease13);
  EXPECT_EQ("7", group().value());
}

TEST_F(BinaryGroupTest, EveryCodeByteOfRelease10IsAGroup) {
  for (int code = 0; code < 256; ++code) {
    // Eight zero bytes are enough for the value of any code in this layout: an empty string, an
    // int16 of 0 or a real of 0.0. The number of bytes taken differs by type, so the test asks
    // only for a positive answer. Code 255 is included because release 10 has no escape byte.
    EXPECT_LT(0, decode(code1(code) + std::string(8, '\0'), Layout::kRelease10)) << code;
    EXPECT_EQ(code, group().code);
  }
}

TEST_F(BinaryGroupTest, LongestStringsOfEachLayoutAreGroups) {
  const std::string old_longest(kMaxOldStringBytes, 'a');
  // The string, one byte of code and the NUL.
  EXPECT_EQ(static_cast<std::ptrdiff_t>(kMaxOldStringBytes + 2),
            decode(code1(1) + str(old_longest), Layout::kRelease12));
  EXPECT_EQ(old_longest, group().value());
  const std::string later_longest(kMaxLaterStringBytes, 'b');
  // The string, two bytes of code and the NUL. This text also fills the group's buffer to its last
  // character, with the closing NUL in the one byte beyond.
  EXPECT_EQ(static_cast<std::ptrdiff_t>(kMaxLaterStringBytes + 3),
            decode(code2(1) + str(later_longest), Layout::kRelease13));
  EXPECT_EQ(later_longest, group().value());
  // Longer than a release 12 string, but not yet too long for a later one.
  EXPECT_EQ(0, decode(code2(1) + std::string(kMaxOldStringBytes + 1, 'c'), Layout::kRelease13));
}

// Bytes that must be refused, with the reason and the code the group must hold afterwards.
struct FaultCase {
  const char* name;
  Layout layout;
  std::string bytes;
  BinaryFault fault;
  int code;
};

// Some cases show when a fault is found: code 80 is refused before any value byte is there, and
// "AB" with a line end before its NUL arrives. Others show how codes are read: in the two-byte
// layout FF FF is the code -1 and not an escape, and the text "SECTION" begins with 53 45, which
// reads as 0x4553. Strings without a NUL are one byte over the limit of their layout, the shortest
// length at which they count as too long.
const FaultCase kFaultCases[] = {
    {"R12 has no 32-bit code 90", Layout::kRelease12, code1(90) + int32(1), BinaryFault::kInvalidCode, 90},
    {"R12 has no subclass markers", Layout::kRelease12, code1(100) + str("AcDbLine"),
     BinaryFault::kInvalidCode, 100},
    {"R12 has no code 280", Layout::kRelease12, escaped(280) + int16(1), BinaryFault::kInvalidCode, 280},
    {"R12 code byte 255 alone", Layout::kRelease12, escaped(255) + str("A"), BinaryFault::kInvalidCode, 255},
    {"code above 1071", Layout::kRelease12, escaped(1072) + int16(0), BinaryFault::kInvalidCode, 1072},
    {"R13 code 80", Layout::kRelease13, code2(80) + int16(0), BinaryFault::kInvalidCode, 80},
    {"R13 code 80 before its value", Layout::kRelease13, code2(80), BinaryFault::kInvalidCode, 80},
    {"R13 negative code", Layout::kRelease13, "\xFF\xFF"s + str("x"), BinaryFault::kInvalidCode, -1},
    {"R13 text as a code", Layout::kRelease13, "SECTION"s, BinaryFault::kInvalidCode, 0x4553},
    {"R13 1-byte code 250", Layout::kRelease13OneByteCodes, code1(250) + str("x"), BinaryFault::kInvalidCode,
     250},
    {"LF in a string", Layout::kRelease12, code1(1) + str("A\nB"), BinaryFault::kLineEndInString, 1},
    {"CR in a string", Layout::kRelease13, code2(1) + str("A\rB"), BinaryFault::kLineEndInString, 1},
    {"line end before the string is whole", Layout::kRelease10, code1(2) + "AB\n"s,
     BinaryFault::kLineEndInString, 2},
    {"R12 string without NUL", Layout::kRelease12, code1(1) + std::string(kMaxOldStringBytes + 1, 'x'),
     BinaryFault::kStringTooLong, 1},
    {"R10 string without NUL", Layout::kRelease10, code1(3) + std::string(kMaxOldStringBytes + 1, 'x'),
     BinaryFault::kStringTooLong, 3},
    {"R13 string without NUL", Layout::kRelease13, code2(1) + std::string(kMaxLaterStringBytes + 1, 'x'),
     BinaryFault::kStringTooLong, 1},
    {"NaN", Layout::kRelease13, code2(10) + real(std::numeric_limits<double>::quiet_NaN()),
     BinaryFault::kRealNotFinite, 10},
    {"infinity", Layout::kRelease12, code1(40) + real(-std::numeric_limits<double>::infinity()),
     BinaryFault::kRealNotFinite, 40},
};

TEST_F(BinaryGroupTest, BytesThatCannotBeAGroupAreRejected) {
  for (const FaultCase& c : kFaultCases) {
    EXPECT_EQ(kNotAGroup, decode(c.bytes, c.layout)) << c.name;
    EXPECT_EQ(c.fault, group().fault) << c.name;
    // The code must be set even though the group was refused, because the diagnostic for an
    // invalid code prints it.
    EXPECT_EQ(c.code, group().code) << c.name;
  }
}

TEST_F(BinaryGroupTest, FaultsAreExplainedInWords) {
  // Each decode leaves its fault in the shared group, and the diagnostic is then asked for with
  // the same layout.
  decode(code1(90) + int32(1), Layout::kRelease12);
  EXPECT_EQ("read group code 90, which Release 11/12 binary DXF does not have\n",
            binary_fault_diagnostic(group(), Layout::kRelease12));
  decode(code2(80) + int16(0), Layout::kRelease13);
  EXPECT_EQ("read group code 80, which Release 13 and later binary DXF does not have\n",
            binary_fault_diagnostic(group(), Layout::kRelease13));
  // Both release 13 layouts, with one-byte and with two-byte codes, are described by the same
  // words.
  decode(code1(250) + str("x"), Layout::kRelease13OneByteCodes);
  EXPECT_EQ("read group code 250, which Release 13 and later binary DXF does not have\n",
            binary_fault_diagnostic(group(), Layout::kRelease13OneByteCodes));
  // 300 bytes without a NUL pass the limit of 256 that the message names.
  decode(code1(1) + std::string(300, 'x'), Layout::kRelease12);
  EXPECT_EQ("read a binary string of more than 256 bytes\n",
            binary_fault_diagnostic(group(), Layout::kRelease12));
  decode(code1(1) + str("A\r"), Layout::kRelease12);
  EXPECT_EQ("read a binary string holding a line end\n",
            binary_fault_diagnostic(group(), Layout::kRelease12));
  // Infinity and NaN share one fault and so one message.
  decode(code1(10) + real(std::numeric_limits<double>::infinity()), Layout::kRelease10);
  EXPECT_EQ("read a binary real that is not a number\n",
            binary_fault_diagnostic(group(), Layout::kRelease10));
  // A good group after the refused ones resets the fault to kNone, and the diagnostic is then
  // empty.
  decode(code1(0) + str("EOF"), Layout::kRelease10);
  EXPECT_EQ("", binary_fault_diagnostic(group(), Layout::kRelease10));
}

}  // namespace
}  // namespace travo
