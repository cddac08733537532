// Tests of the binary DXF layouts: detection, versions and value types.
#include "stream/binary_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace travo {
namespace {

using Layout = BinaryLayout;
using Type = BinaryValueType;

// Passes the length of `bytes` along with the pointer, so NULs inside the string count as data and
// the string's own terminator does not.
BinaryLayout detect(const std::string& bytes) {
  return detect_binary_layout(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

struct DetectCase {
  const char* name;
  // A std::string because the bytes open with and contain NULs; a plain C string would end at the
  // first one.
  std::string bytes_after_sentinel;
  BinaryLayout expected;
};

// Lengths matter as much as contents here, since fewer than kBinaryLayoutProbeSize (10) bytes give
// kUnknown before anything is compared. "\0SECTION\0" is 9 bytes and too short, though its start
// is right; "\0\0SECTION\0" is exactly 10 and is accepted.
TEST(BinaryLayoutTest, FirstGroupShowsTheWidthOfTheCodes) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs. Rows meant to fail on their contents need at least 10
  // bytes, which is why "\0section\0\0" ends in a second NUL: with one it would be rejected for
  // its length, and the case of the letters would go untested.
  const DetectCase cases[] = {
      {"1-byte code", "\0SECTION\0\x02HEADER\0"s, Layout::kRelease10},
      {"2-byte code", "\0\0SECTION\0\x02\0HEADER\0"s, Layout::kRelease13},
      {"just long enough", "\0\0SECTION\0"s, Layout::kRelease13},
      {"too short to tell", "\0SECTION\0"s, Layout::kUnknown},
      {"other first code", "\x02SECTION\0\0\0"s, Layout::kUnknown},
      {"other first string", "\0ENTITIES\0\0"s, Layout::kUnknown},
      {"lower case", "\0section\0\0"s, Layout::kUnknown},
      {"no NUL after SECTION", "\0SECTIONS\0"s, Layout::kUnknown},
      {"sentinel a byte short", "SECTION\0\x02HEADER\0"s, Layout::kUnknown},
      {"empty", ""s, Layout::kUnknown},
  };
  for (const DetectCase& c : cases) EXPECT_EQ(c.expected, detect(c.bytes_after_sentinel)) << c.name;
}

struct VersionCase {
  // May be kRelease12, which detect_binary_layout never returns. With it, a version that leaves
  // the layout alone can be told from one that sets kRelease10.
  BinaryLayout detected;
  const char* acadver;
  BinaryLayout expected;
};

// A malformed version must leave `detected` as it is: "AC1009 " has seven characters, so it parses
// to -1 and kRelease10 stays, where "AC1009" gives kRelease12. Rows that detect kRelease13 keep it
// even for AC1006, because 2-byte codes settle the layout before the version is parsed.
TEST(BinaryLayoutTest, VersionTellsTheReleaseOfOneByteCodes) {
  const VersionCase cases[] = {
      {Layout::kRelease10, "AC1006", Layout::kRelease10},
      {Layout::kRelease10, "AC1004", Layout::kRelease10},
      {Layout::kRelease10, "AC1009", Layout::kRelease12},
      {Layout::kRelease10, "AC1012", Layout::kRelease13OneByteCodes},
      {Layout::kRelease10, "AC1014", Layout::kRelease13OneByteCodes},
      {Layout::kRelease10, "AC1032", Layout::kRelease13OneByteCodes},
      {Layout::kRelease12, "AC1006", Layout::kRelease10},
      {Layout::kRelease10, "AC1009 ", Layout::kRelease10},
      {Layout::kRelease10, "ac1009", Layout::kRelease10},
      {Layout::kRelease10, "AC10X9", Layout::kRelease10},
      {Layout::kRelease12, "", Layout::kRelease12},
      {Layout::kRelease13, "AC1009", Layout::kRelease13},
      {Layout::kRelease13, "AC1006", Layout::kRelease13},
      {Layout::kRelease13, "AC1015", Layout::kRelease13},
      {Layout::kUnknown, "AC1009", Layout::kUnknown},
  };
  for (const VersionCase& c : cases) {
    // A scoped enum has no stream output of its own, so the message shows its number, 0 for
    // kUnknown and 1 for kRelease10.
    EXPECT_EQ(c.expected, layout_for_version(c.detected, c.acadver))
        << static_cast<int>(c.detected) << " " << c.acadver;
  }
}

struct TypeCase {
  // Signed and wider than a code byte, so that -1 and 32767 can be asked for.
  int code;
  Type release10;
  Type release12;
  Type later;  // kRelease13 and kRelease13OneByteCodes
};

// Codes at the edges of the ranges and codes that tell the layouts apart.
TEST(BinaryLayoutTest, EachLayoutTypesItsCodes) {
  constexpr Type S = Type::kString, R = Type::kReal, I16 = Type::kInt16, I32 = Type::kInt32,
                 I64 = Type::kInt64, I8 = Type::kInt8, B = Type::kBinaryChunk, X = Type::kInvalid;
  // Ranges are tested at their ends and just outside: 79 is an integer in Release 10, while 80
  // falls back to its string range, which ends at 255. 1071 is the last table entry, so 1072 tests
  // the bounds check and not the table.
  const TypeCase cases[] = {
      {-1, X, X, X},       {0, S, S, S},        {9, S, S, S},     {10, R, R, R},       {59, R, R, R},
      {60, I16, I16, I16}, {79, I16, I16, I16}, {80, S, X, X},    {89, S, X, X},       {90, S, X, I32},
      {99, S, X, I32},     {100, S, X, S},      {102, S, X, S},   {103, S, X, X},      {105, S, S, S},
      {110, S, X, R},      {139, S, X, R},      {140, S, R, R},   {147, S, R, R},      {149, S, R, R},
      {150, S, X, X},      {160, S, X, I64},    {169, S, X, I64}, {170, S, I16, I16},  {178, S, I16, I16},
      {179, S, I16, I16},  {180, S, X, X},      {209, S, X, X},   {210, R, R, R},      {239, R, R, R},
      {240, S, X, X},      {254, S, X, X},      {255, S, X, X},   {256, X, X, X},      {269, X, X, X},
      {270, X, X, I16},    {280, X, X, I16},    {289, X, X, I16}, {290, X, X, I8},     {299, X, X, I8},
      {300, X, X, S},      {309, X, X, S},      {310, X, X, B},   {319, X, X, B},      {320, X, X, S},
      {330, X, X, S},      {369, X, X, S},      {370, X, X, I16}, {389, X, X, I16},    {390, X, X, S},
      {399, X, X, S},      {400, X, X, I16},    {409, X, X, I16}, {410, X, X, S},      {420, X, X, I32},
      {429, X, X, I32},    {430, X, X, S},      {440, X, X, I32}, {459, X, X, I32},    {460, X, X, R},
      {469, X, X, R},      {470, X, X, S},      {481, X, X, S},   {482, X, X, X},      {998, X, X, X},
      {999, X, S, S},      {1000, X, S, S},     {1003, X, S, S},  {1004, X, B, B},     {1005, X, S, S},
      {1009, X, S, S},     {1010, X, R, R},     {1059, X, R, R},  {1060, X, I16, I16}, {1070, X, I16, I16},
      {1071, X, I32, I32}, {1072, X, X, X},     {32767, X, X, X},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(c.release10, binary_value_type(c.code, Layout::kRelease10)) << c.code;
    EXPECT_EQ(c.release12, binary_value_type(c.code, Layout::kRelease12)) << c.code;
    EXPECT_EQ(c.later, binary_value_type(c.code, Layout::kRelease13)) << c.code;
    // Both later layouts share one table and differ only in how codes are written, so they must
    // agree.
    EXPECT_EQ(c.later, binary_value_type(c.code, Layout::kRelease13OneByteCodes)) << c.code;
    // kUnknown has no table, so even code 0 is kInvalid.
    EXPECT_EQ(Type::kInvalid, binary_value_type(c.code, Layout::kUnknown)) << c.code;
  }
}

}  // namespace
}  // namespace travo
