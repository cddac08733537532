// The layouts of binary DXF: their code ranges, detection and the versions
// that select them.
#include "stream/binary_layout.h"

#include <array>
#include <cstring>

namespace travo {
namespace {

using Type = BinaryValueType;

// Codes first to last, both included, hold values of `type`.
struct CodeRange {
  int first;
  int last;
  Type type;
};

// Release 10 reads every code it does not know as a string. The later
// ranges of this list override the first one.
constexpr CodeRange kRelease10Ranges[] = {
    {0, 255, Type::kString},
    {10, 59, Type::kReal},
    {60, 79, Type::kInt16},
    {210, 239, Type::kReal},
};

// Release 11 and 12. Their reference names 140-147 and 170-175; the
// dimension styles of Release 12 also write 176-178, and the rest of each
// decade has the same type in every later release.
constexpr CodeRange kRelease12Ranges[] = {
    {0, 9, Type::kString},        // names, text, handles
    {10, 59, Type::kReal},        // points, distances, angles
    {60, 79, Type::kInt16},       // colors, flags, counts
    {105, 105, Type::kString},    // DIMSTYLE handle
    {140, 149, Type::kReal},      // dimension style reals
    {170, 179, Type::kInt16},     // dimension style integers
    {210, 239, Type::kReal},      // extrusion direction
    {999, 999, Type::kString},    // comment
    {1000, 1003, Type::kString},  // extended data: string, application, "{" "}", layer
    {1004, 1004, Type::kBinaryChunk},
    {1005, 1009, Type::kString},  // extended data handle and strings
    {1010, 1059, Type::kReal},    // extended data points, reals, distances, scales
    {1060, 1070, Type::kInt16},   // extended data 16-bit integer
    {1071, 1071, Type::kInt32},   // extended data long
};

// Release 13 and later (AC1012 to AC1032), as the DXF reference's table of
// group code value types has them. 280-289 take two bytes, as the current
// reference and the usual readers of binary DXF have them (older references
// called 280-289 and 370-389 8-bit values); only the boolean flags 290-299
// take one.
constexpr CodeRange kLaterRanges[] = {
    {0, 9, Type::kString},
    {10, 59, Type::kReal},
    {60, 79, Type::kInt16},
    {90, 99, Type::kInt32},
    {100, 102, Type::kString},  // subclass marker, "{" "}" groups
    {105, 105, Type::kString},  // handle
    {110, 149, Type::kReal},    // UCS origin and axes, scalars
    {160, 169, Type::kInt64},
    {170, 179, Type::kInt16},
    {210, 239, Type::kReal},
    {270, 289, Type::kInt16},
    {290, 299, Type::kInt8},  // boolean flags
    {300, 309, Type::kString},
    {310, 319, Type::kBinaryChunk},
    {320, 369, Type::kString},  // handles and object IDs in hex
    {370, 389, Type::kInt16},   // lineweight, plot style
    {390, 399, Type::kString},  // handles in hex
    {400, 409, Type::kInt16},
    {410, 419, Type::kString},
    {420, 429, Type::kInt32},   // true colors
    {430, 439, Type::kString},  // color names
    {440, 459, Type::kInt32},   // transparency, longs
    {460, 469, Type::kReal},
    {470, 481, Type::kString},  // strings, handles in hex
    {999, 999, Type::kString},
    {1000, 1003, Type::kString},
    {1004, 1004, Type::kBinaryChunk},
    {1005, 1009, Type::kString},
    {1010, 1059, Type::kReal},
    {1060, 1070, Type::kInt16},
    {1071, 1071, Type::kInt32},
};

// Highest group code of any layout.
constexpr int kHighestCode = 1071;

using CodeTable = std::array<Type, kHighestCode + 1>;

template <std::size_t N>
constexpr CodeTable make_table(const CodeRange (&ranges)[N]) {
  CodeTable table{};  // every code kInvalid
  for (const CodeRange& range : ranges) {
    for (int code = range.first; code <= range.last; ++code) table[code] = range.type;
  }
  return table;
}

constexpr CodeTable kRelease10Types = make_table(kRelease10Ranges);
constexpr CodeTable kRelease12Types = make_table(kRelease12Ranges);
constexpr CodeTable kLaterTypes = make_table(kLaterRanges);

const CodeTable* table_of(BinaryLayout layout) {
  switch (layout) {
    case BinaryLayout::kRelease10: return &kRelease10Types;
    case BinaryLayout::kRelease12: return &kRelease12Types;
    case BinaryLayout::kRelease13OneByteCodes:
    case BinaryLayout::kRelease13: return &kLaterTypes;
    case BinaryLayout::kUnknown: break;
  }
  return nullptr;
}

// The first group of every drawing: code 0 and this string with its NUL.
constexpr char kSection[] = "SECTION";

// $ACADVER numbers ("AC1009" is 1009) that select a layout.
constexpr int kRelease12Version = 1009;

// The number of an "ACnnnn" version, or -1 for any other text.
int version_number(std::string_view acadver) {
  if (acadver.size() != 6 || acadver[0] != 'A' || acadver[1] != 'C') return -1;
  int number = 0;
  for (char c : acadver.substr(2)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

BinaryLayout detect_binary_layout(const unsigned char* data, std::size_t available) {
  if (available < kBinaryLayoutProbeSize || data[0] != 0) return BinaryLayout::kUnknown;
  if (std::memcmp(data + 1, kSection, sizeof kSection) == 0) return BinaryLayout::kRelease10;
  if (data[1] == 0 && std::memcmp(data + 2, kSection, sizeof kSection) == 0) {
    return BinaryLayout::kRelease13;
  }
  return BinaryLayout::kUnknown;
}

BinaryLayout layout_for_version(BinaryLayout detected, std::string_view acadver) {
  if (detected == BinaryLayout::kUnknown || has_two_byte_codes(detected)) return detected;
  int number = version_number(acadver);
  if (number < 0) return detected;
  if (number < kRelease12Version) return BinaryLayout::kRelease10;
  if (number == kRelease12Version) return BinaryLayout::kRelease12;
  return BinaryLayout::kRelease13OneByteCodes;
}

BinaryValueType binary_value_type(int code, BinaryLayout layout) {
  const CodeTable* table = table_of(layout);
  if (table == nullptr || code < 0 || code > kHighestCode) return Type::kInvalid;
  return (*table)[static_cast<std::size_t>(code)];
}

}  // namespace travo
