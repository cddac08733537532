// How binary DXF of each release lays out its group codes and values: the
// layouts, how a drawing shows its layout, and the value type of each code.
#ifndef TRAVO_STREAM_BINARY_LAYOUT_H_
#define TRAVO_STREAM_BINARY_LAYOUT_H_

#include <cstddef>
#include <string_view>

namespace travo {

// The ways binary DXF writes its groups.
enum class BinaryLayout {
  // The bytes fit none of the layouts below.
  kUnknown,
  // Release 10: 1-byte group codes; reals for 10-59 and 210-239, 16-bit
  // integers for 60-79 and a string for every other code.
  kRelease10,
  // Release 11 and 12 (AC1009): 1-byte group codes, where the byte 255 is
  // followed by the true code as a 2-byte integer (extended data and other
  // codes above 254); the code ranges of Release 12.
  kRelease12,
  // Release 13 and later as the Release 14 reference describes binary DXF:
  // 1-byte group codes with the 255 escape; the code ranges of the later
  // releases.
  kRelease13OneByteCodes,
  // Release 13 and later: 2-byte group codes everywhere; the code ranges of
  // the later releases.
  kRelease13,
};

// Bytes after the sentinel that detect_binary_layout looks at: the first
// group, 0/"SECTION", with a 2-byte code.
constexpr std::size_t kBinaryLayoutProbeSize = 10;

// The layout that the first group of a binary drawing shows. `data` holds
// the `available` bytes that follow the sentinel. A drawing opens with
// 0/"SECTION": the code byte 0 and "SECTION\0" means 1-byte codes, which is
// kRelease10 until the drawing's $ACADVER tells more (layout_for_version);
// the bytes 0 0 and "SECTION\0" mean kRelease13. Anything else, or fewer
// than kBinaryLayoutProbeSize bytes, is kUnknown.
BinaryLayout detect_binary_layout(const unsigned char* data, std::size_t available);

// The layout of a drawing whose first group showed `detected` and whose
// $ACADVER is `acadver` ("AC1006", "AC1009", "AC1015", ...). 2-byte codes
// stay kRelease13 whatever the version says. With 1-byte codes, AC1009
// means kRelease12, AC1012 and later kRelease13OneByteCodes, and earlier
// versions kRelease10. A version not of the form "AC" and four digits
// leaves `detected` as it is; kUnknown stays kUnknown.
BinaryLayout layout_for_version(BinaryLayout detected, std::string_view acadver);

// The value that follows a group code in binary DXF.
enum class BinaryValueType {
  kInvalid,      // no group of the layout has this code
  kString,       // bytes up to a NUL
  kReal,         // 8-byte IEEE double, least significant byte first
  kInt16,        // 2-byte signed integer, least significant byte first
  kInt32,        // 4-byte signed integer, least significant byte first
  kInt64,        // 8-byte signed integer, least significant byte first
  kInt8,         // 1 byte: the boolean flags 290-299
  kBinaryChunk,  // a length byte, then that many bytes
};

// The value type of group `code` in `layout`; kInvalid for every code of
// kUnknown. The ranges are listed in binary_layout.cc.
BinaryValueType binary_value_type(int code, BinaryLayout layout);

// Strings of Release 12 and earlier, and of Release 13 and 14, hold at
// most 256 characters. Later releases allow 2049 characters, which in the
// UTF-8 of AutoCAD 2007 and later take up to four bytes each.
constexpr std::size_t kMaxOldStringBytes = 256;
constexpr std::size_t kMaxLaterStringBytes = 2049 * 4;

// Most bytes of a string value of `layout` before its NUL: a longer string
// means that the bytes are not binary DXF of that layout. Only kRelease13
// is known to be of a release with the longer strings.
constexpr std::size_t max_binary_string_bytes(BinaryLayout layout) {
  return layout == BinaryLayout::kRelease13 ? kMaxLaterStringBytes : kMaxOldStringBytes;
}

// True when `layout` writes 2-byte group codes.
constexpr bool has_two_byte_codes(BinaryLayout layout) { return layout == BinaryLayout::kRelease13; }

// True when the code byte 255 of `layout` is followed by a 2-byte code.
constexpr bool has_code_escape(BinaryLayout layout) {
  return layout == BinaryLayout::kRelease12 || layout == BinaryLayout::kRelease13OneByteCodes;
}

// The code byte that announces a 2-byte code in layouts with the escape.
constexpr unsigned char kCodeEscape = 255;

}  // namespace travo

#endif  // TRAVO_STREAM_BINARY_LAYOUT_H_
