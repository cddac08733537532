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

// Value type of a group code, as binary DXF encodes it.
enum class ValueType { real, integer, string };
ValueType value_type(int code);

// Writes groups one after another. ASCII: the code right-justified in
// three columns ("%3d"), then the value line; integers are right-justified
// in six columns as AutoCAD writes them, reals in fixed point with up to six
// decimals and at least one ("0.0", "123.456789"). Binary: the sentinel first,
// then per group one code byte and the value typed by the code (8-byte
// double, 2-byte integer, NUL-terminated string), all little-endian.
//
// With an output stream the text is flushed to it in large blocks, so memory
// stays flat whatever the size of the drawing; without one (nullptr) the
// whole text is kept and can be read back with text().
class GroupSink {
 public:
  GroupSink(std::FILE* out, Encoding encoding, LineEnd line_end);
  GroupSink(const GroupSink&) = delete;
  GroupSink& operator=(const GroupSink&) = delete;
  ~GroupSink();

  // Each expects a code of 0 to 255 whose value type fits the call.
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
  std::string buffer_;
  std::uint64_t flushed_ = 0;
  bool failed_ = false;
};

// Reads "250M", "1G", "200K" or a plain byte count (K, M and G are powers
// of 1000); 0 if unreadable.
std::uint64_t parse_size(const char* text);

// Appends the fixed-point text of value rounded to six decimals, trailing
// zeros removed but one decimal kept: 2 gives "2.0", -0.25 gives "-0.25".
void append_real(std::string& out, double value);

}  // namespace bench

#endif  // TRAVO_BENCH_GROUP_SINK_H_
