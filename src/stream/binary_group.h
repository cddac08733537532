// One group of binary DXF decoded from bytes into the text that an ASCII
// DXF value line of the same drawing holds.
#ifndef TRAVO_STREAM_BINARY_GROUP_H_
#define TRAVO_STREAM_BINARY_GROUP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream/binary_layout.h"

namespace travo {

// Why bytes cannot be a group of their layout.
enum class BinaryFault {
  kNone,
  kInvalidCode,      // the layout has no group with this code
  kStringTooLong,    // no NUL within max_binary_string_bytes of the layout
  kLineEndInString,  // a CR or LF before a string's NUL
  kRealNotFinite,    // an infinity or NaN where a real stands
};

// Longest value text of any group: a string of the longest layout (binary
// chunks take at most 510 hex digits, reals kMaxShortestRealChars).
constexpr std::size_t kMaxBinaryValueChars = kMaxLaterStringBytes;

// A decoded group. The text is what an ASCII DXF value line holds, without
// its newline: strings as their bytes; integers in decimal; booleans as
// their byte in decimal (0 or 1); reals as format_shortest_real writes
// them; binary chunks as upper-case hex digits, two to a byte, as ASCII
// DXF writes group 310.
struct BinaryGroup {
  int code = 0;
  BinaryValueType type = BinaryValueType::kInvalid;
  // The value of a kReal group.
  double real = 0.0;
  // The value of a kInt8, kInt16, kInt32 or kInt64 group.
  std::int64_t integer = 0;
  // Why decode_binary_group answered kNotAGroup; kNone otherwise.
  BinaryFault fault = BinaryFault::kNone;
  // The value text, with a NUL at text[length]; for a kReal group made by
  // the first call of value() after its decoding.
  mutable std::size_t length = 0;
  mutable char text[kMaxBinaryValueChars + 1] = {};
  // True while a kReal group's text is not made yet.
  mutable bool real_text_pending = false;

  // The value text: a real's as format_shortest_real writes it, made when
  // first asked for, so that readers that take only `real` never format it.
  std::string_view value() const {
    if (real_text_pending) make_real_text();
    return {text, length};
  }

 private:
  void make_real_text() const;
};

// decode_binary_group's answer for bytes that cannot be a group.
constexpr std::ptrdiff_t kNotAGroup = -1;

// Decodes the group at `data`, of which `available` bytes are at hand, as
// `layout` (not kUnknown) writes groups. Returns the bytes the group took,
// with the group in `out`; 0 when the group does not end within
// `available` bytes (the caller brings more and calls again); kNotAGroup
// when the bytes cannot be a group of the layout, with `out.fault` saying
// why and `out.code` holding the code read. Nothing is allocated.
std::ptrdiff_t decode_binary_group(const unsigned char* data, std::size_t available, BinaryLayout layout,
                                   BinaryGroup& out);

// The diagnostic line, ending in its newline, that tells why the last
// decode of `group` in `layout` answered kNotAGroup.
std::string binary_fault_diagnostic(const BinaryGroup& group, BinaryLayout layout);

}  // namespace travo

#endif  // TRAVO_STREAM_BINARY_GROUP_H_
