// Decoding binary DXF groups of every layout into value text.
#include "stream/binary_group.h"

#include <cmath>
#include <cstring>

#include "stream/integer_text.h"
#include "stream/shortest_real.h"

namespace travo {
namespace {

// Builds the value from the last byte down, so the result does not depend on the byte order of the
// machine: 34 12 gives 0x12, then 0x1234. The value is not sign-extended; callers cast it to the
// signed type they need. `count` is at most 8.
std::uint64_t little_endian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i > 0; --i) value = (value << 8) | bytes[i - 1];
  return value;
}

// Lets a decoder record the fault and return kNotAGroup in one expression.
std::ptrdiff_t fail(BinaryGroup& out, BinaryFault fault) {
  out.fault = fault;
  return kNotAGroup;
}

// `length` may be at most kMaxBinaryValueChars, which leaves the last byte of the buffer for the
// NUL.
void finish_text(BinaryGroup& out, std::size_t length) {
  out.length = length;
  out.text[length] = '\0';
}

// Reads the group code at `data` into *code. Returns the bytes it took, or
// 0 when `available` does not hold all of them.
std::size_t decode_code(const unsigned char* data, std::size_t available, BinaryLayout layout, int* code) {
  if (has_two_byte_codes(layout)) {
    if (available < 2) return 0;
    *code = static_cast<std::int16_t>(little_endian(data, 2));
    return 2;
  }
  if (available < 1) return 0;
  // In a layout without the escape, byte 255 is itself the group code.
  if (data[0] != kCodeEscape || !has_code_escape(layout)) {
    *code = data[0];
    return 1;
  }
  // The escape byte is followed by a two-byte code: FF E9 03 is 1001.
  if (available < 3) return 0;
  *code = static_cast<std::int16_t>(little_endian(data + 1, 2));
  return 3;
}

std::ptrdiff_t decode_string(const unsigned char* data, std::size_t available, std::size_t max_bytes,
                             BinaryGroup& out) {
  // Looks one byte past the longest string, where its NUL may stand: for a limit of 256, up to 257
  // bytes are searched.
  std::size_t scanned = available < max_bytes + 1 ? available : max_bytes + 1;
  const auto* nul = static_cast<const unsigned char*>(std::memchr(data, '\0', scanned));
  std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : scanned;
  // A line end inside a string would split its group in ASCII output: the
  // bytes are not a drawing of this layout, or out of step.
  if (std::memchr(data, '\n', length) != nullptr || std::memchr(data, '\r', length) != nullptr) {
    return fail(out, BinaryFault::kLineEndInString);
  }
  // This comes after the search for line ends, so that a broken string is refused at once instead
  // of asking for more bytes. Without a NUL, a full window of max_bytes + 1 means the string is
  // too long; a shorter one means the rest has yet to arrive.
  if (nul == nullptr) return scanned > max_bytes ? fail(out, BinaryFault::kStringTooLong) : 0;
  std::memcpy(out.text, data, length);
  finish_text(out, length);
  return static_cast<std::ptrdiff_t>(length + 1);
}

std::ptrdiff_t decode_real(const unsigned char* data, std::size_t available, BinaryGroup& out) {
  if (available < sizeof(double)) return 0;
  std::uint64_t bits = little_endian(data, sizeof bits);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  if (!std::isfinite(value)) return fail(out, BinaryFault::kRealNotFinite);
  out.real = value;
  // Only the number is stored here; value() sees this flag and formats the text when it is first
  // asked for.
  out.real_text_pending = true;
  return sizeof(double);
}

// Integers of the width and signedness of `Int`.
template <typename Int>
std::ptrdiff_t decode_integer(const unsigned char* data, std::size_t available, BinaryGroup& out) {
  if (available < sizeof(Int)) return 0;
  // The cast to `Int` gives the value its sign: FE FF reads as 65534 and becomes -2 as int16. An
  // unsigned `Int` keeps C8 as 200.
  out.integer = static_cast<Int>(little_endian(data, sizeof(Int)));
  finish_text(out, static_cast<std::size_t>(format_integer(out.text, out.integer, 0)));
  return sizeof(Int);
}

// A chunk is a count byte followed by that many bytes: 03 01 AB FF gives "01ABFF" and takes 4
// bytes. A count of 0 gives an empty text.
std::ptrdiff_t decode_chunk(const unsigned char* data, std::size_t available, BinaryGroup& out) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  // The first test must stay first, as data[0] may be read only when a byte is there.
  if (available < 1 || available < 1 + std::size_t{data[0]}) return 0;
  std::size_t size = data[0];
  for (std::size_t i = 0; i < size; ++i) {
    out.text[2 * i] = kHexDigits[data[1 + i] >> 4];
    out.text[2 * i + 1] = kHexDigits[data[1 + i] & 0x0F];
  }
  finish_text(out, 2 * size);
  return static_cast<std::ptrdiff_t>(1 + size);
}

// Relies on out.type being set already. An invalid type fails without a look at the value bytes,
// so a bad code is refused even when nothing follows it yet.
std::ptrdiff_t decode_value(const unsigned char* data, std::size_t available, BinaryLayout layout,
                            BinaryGroup& out) {
  switch (out.type) {
    case BinaryValueType::kString:
      return decode_string(data, available, max_binary_string_bytes(layout), out);
    case BinaryValueType::kReal: return decode_real(data, available, out);
    case BinaryValueType::kInt16: return decode_integer<std::int16_t>(data, available, out);
    case BinaryValueType::kInt32: return decode_integer<std::int32_t>(data, available, out);
    case BinaryValueType::kInt64: return decode_integer<std::int64_t>(data, available, out);
    case BinaryValueType::kInt8: return decode_integer<std::uint8_t>(data, available, out);
    case BinaryValueType::kBinaryChunk: return decode_chunk(data, available, out);
    case BinaryValueType::kInvalid: break;
  }
  return fail(out, BinaryFault::kInvalidCode);
}

const char* release_words(BinaryLayout layout) {
  switch (layout) {
    case BinaryLayout::kRelease10: return "Release 10";
    case BinaryLayout::kRelease12: return "Release 11/12";
    case BinaryLayout::kRelease13OneByteCodes:
    case BinaryLayout::kRelease13: return "Release 13 and later";
    case BinaryLayout::kUnknown: break;
  }
  return "an unknown release";
}

}  // namespace

std::ptrdiff_t decode_binary_group(const unsigned char* data, std::size_t available, BinaryLayout layout,
                                   BinaryGroup& out) {
  // `out` is reused from group to group. A pending flag left by an earlier real would make value()
  // write that real's text over the new one.
  out.fault = BinaryFault::kNone;
  out.real_text_pending = false;
  int code;
  std::size_t code_size = decode_code(data, available, layout, &code);
  if (code_size == 0) return 0;
  // Stored before the value is decoded, so that the diagnostic can name the code of a refused
  // group.
  out.code = code;
  out.type = binary_value_type(code, layout);
  std::ptrdiff_t value_size = decode_value(data + code_size, available - code_size, layout, out);
  // 0 and kNotAGroup pass through unchanged. After a 0 the caller must come back with the group
  // from its first code byte, since no partial progress is kept.
  if (value_size <= 0) return value_size;
  return static_cast<std::ptrdiff_t>(code_size) + value_size;
}

// Can be const because the text, its length and the flag are mutable. It writes to the group all
// the same, so threads sharing one group must not make the first call of value() at the same time.
void BinaryGroup::make_real_text() const {
  length = format_shortest_real(text, real);
  text[length] = '\0';
  real_text_pending = false;
}

// `layout` must be the one used for the decode, because the release name and the string limit in
// the message are taken from it. A group without a fault gives an empty string.
std::string binary_fault_diagnostic(const BinaryGroup& group, BinaryLayout layout) {
  switch (group.fault) {
    case BinaryFault::kInvalidCode:
      return "read group code " + std::to_string(group.code) + ", which " + release_words(layout) +
             " binary DXF does not have\n";
    case BinaryFault::kStringTooLong:
      return "read a binary string of more than " + std::to_string(max_binary_string_bytes(layout)) +
             " bytes\n";
    case BinaryFault::kLineEndInString: return "read a binary string holding a line end\n";
    case BinaryFault::kRealNotFinite: return "read a binary real that is not a number\n";
    case BinaryFault::kNone: break;
  }
  return {};
}

}  // namespace travo
