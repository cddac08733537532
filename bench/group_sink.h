// Encodes DXF groups as ASCII or binary DXF text into a buffered output.
#ifndef TRAVO_BENCH_GROUP_SINK_H_
#define TRAVO_BENCH_GROUP_SINK_H_

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bench {

// The 22 bytes that open a binary DXF file.
inline constexpr char BINARY_SENTINEL[] = "AutoCAD Binary DXF\r\n\x1a";
inline constexpr std::size_t BINARY_SENTINEL_SIZE = 22;  // with its final NUL

// Longest string value a binary group may carry without being cut.
inline constexpr std::size_t MAX_STRING_VALUE = 254;

enum class Encoding { ascii, binary };
enum class LineEnd { lf, crlf };
// The binary layout: Release 10's, or Release 2000's with 2-byte group
// codes and the value types of the later releases. ASCII text is the same
// in both.
enum class Layout { release10, release2000 };

// Value type of a group code, as Release 10 binary DXF encodes it.
enum class ValueType { real, integer, string };
ValueType value_type(int code);

// Value type of a group code in the later releases: reals for 10-59,
// 110-149, 210-239, 460-469 and 1010-1059; integers for 60-79, 90-99,
// 160-179, 270-289, 290-299, 370-389, 400-409, 420-459, 1060-1071; strings
// for every other code.
ValueType later_value_type(int code);
// Bytes of an integer of that code in Release 2000 binary DXF: 1 for the
// flags 290-299, 4 for 90-99, 420-459 and 1071, 8 for 160-169, else 2.
int later_integer_bytes(int code);

// Writes groups one after another. ASCII: the code right-justified in
// three columns ("%3d"), then the value line; integers are right-justified
// in six columns as AutoCAD writes them, reals in fixed point with up to six
// decimals and at least one ("0.0", "123.456789"). Binary: the sentinel first,
// then per group the code (one byte in the Release 10 layout, two in the
// Release 2000 layout) and the value typed by the code (8-byte double, an
// integer of the layout's width for the code, NUL-terminated string), all
// little-endian.
//
// With an output stream the text is flushed to it in large blocks, so memory
// stays flat whatever the size of the drawing; without one (nullptr) the
// whole text is kept and can be read back with text().
class GroupSink {
 public:
  GroupSink(std::FILE* out, Encoding encoding, LineEnd line_end, Layout layout = Layout::release10);
  GroupSink(const GroupSink&) = delete;
  GroupSink& operator=(const GroupSink&) = delete;
  ~GroupSink();

  // Each expects a code whose value type fits the call; in the Release 10
  // layout a code of 0 to 255.
  void string(int code, std::string_view value);
  void integer(int code, int value);
  void real(int code, double value);
  // Writes code, code + 10 and code + 20 with x, y and z (a 3D point).
  void point(int code, double x, double y, double z);

  // Writes out what is buffered. Returns false if the output failed.
  bool flush();
  // Bytes encoded so far, the sentinel included.
  std::uint64_t bytes() const { return flushed_ + buffer_.size(); }
  // The encoded text not yet flushed (everything when there is no output).
  const std::string& text() const { return buffer_; }

 private:
  void code(int code);
  void end_line();
  void maybe_flush();

  std::FILE* out_;
  Encoding encoding_;
  LineEnd line_end_;
  Layout layout_;
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  bool failed_ = false;
};

// Appends the fixed-point text of value rounded to six decimals, trailing
// zeros removed but one decimal kept: 2 gives "2.0", -0.25 gives "-0.25".
void append_real(std::string& out, double value);

}  // namespace bench

#endif  // TRAVO_BENCH_GROUP_SINK_H_
