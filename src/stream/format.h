// Layout constants of DXF text lines and binary DXF files, shared by the
// group reader, the output writers and the tests.
#ifndef TRAVO_STREAM_FORMAT_H_
#define TRAVO_STREAM_FORMAT_H_

#include <cstddef>

namespace travo {

// A line buffer holds one text line, its newline and a terminating NUL.
constexpr std::size_t kLineSize = 256;

// At most this many characters of an ASCII line, newline included, arrive in
// one read; a longer line arrives in pieces.
constexpr std::size_t kMaxLineChars = kLineSize - 1;

// A binary string keeps at most this many characters before its newline.
constexpr std::size_t kMaxStringChars = kLineSize - 2;

// A binary string read takes at most this many bytes while looking for NUL.
constexpr std::size_t kStringReadLimit = 256;

// Binary DXF files open with this sentinel; only its words are examined.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";
constexpr std::size_t kBinarySentinelWords = sizeof(kBinarySentinel) - 1;  // 18

// Total sentinel length; the first group code stands at this offset.
constexpr std::size_t kBinaryHeaderSize = 22;

// Longest word that detection of the input form reads.
constexpr std::size_t kDetectWordMax = 79;

// ASCII input ends at this character, as a DOS text file does.
constexpr char kCtrlZ = 0x1A;

// In a produced text (a drawing of a later release given to the
// translation as the Release 10 drawing it holds), a code line that begins
// with this byte marks a group taken out of the drawing: the rest of the
// line is the group's code line and the next line its value line, and the
// reader writes both to the non-compatible file at the moment it reads
// them. The producer writes every code line it makes from a number, so no
// other code line of a produced text begins with a control byte.
constexpr char kDivertedGroupMark = 0x01;

// Group code ranges that decide a value's type in binary input.
constexpr bool is_real_code(int code) { return (code >= 10 && code <= 59) || (code >= 210 && code <= 239); }
constexpr bool is_int_code(int code) { return code >= 60 && code <= 79; }

// Extrusion directions and other coordinate-system groups.
constexpr bool is_extrusion_code(int code) { return code >= 210 && code <= 239; }

// Highest number of decimals the program writes for a real.
constexpr int kMaxRealPrecision = 16;

}  // namespace travo

#endif  // TRAVO_STREAM_FORMAT_H_
