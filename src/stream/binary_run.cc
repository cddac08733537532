// Writing runs of binary groups as text in one loop.
#include "stream/binary_run.h"

#include <bit>
#include <cstring>

#include "stream/format.h"
#include "stream/integer_text.h"
#include "stream/quick_fixed.h"
#include "stream/real_format.h"
#include "stream/text_scan.h"

namespace travo {
namespace {

// Bytes of input that a group of each kind needs held: the code byte and
// a real's eight bytes, an integer's two, or the sixteen bytes that a
// string's NUL is looked for in.
constexpr std::size_t kRealGroupBytes = 1 + 8;
constexpr std::size_t kIntegerGroupBytes = 1 + 2;
constexpr std::size_t kStringGroupBytes = 1 + 16;

// Ends the line of `n` characters at `out` with its line end, CR LF where
// `crlf`; returns the line's length.
template <bool crlf>
[[gnu::always_inline]] inline std::size_t end_line(char* out, std::size_t n) {
  if constexpr (crlf) {
    out[n] = '\r';
    out[n + 1] = '\n';
    return n + 2;
  }
  out[n] = '\n';
  return n + 1;
}

// Writes the value line of the real whose bytes are at `bytes` at `out`
// as format_real_line writes it with P decimals (any precision where P is
// -1); returns its length, or 0 where the quick formatter declines the
// value.
template <int P, bool crlf>
[[gnu::always_inline]] inline std::size_t write_real_line(char* out, const char* bytes, int precision) {
  double value;
  std::memcpy(&value, bytes, sizeof value);
  std::size_t n;
  if constexpr (P >= 0) {
    double digits;
    n = format_fixed_quick_at<P>(out, value, &digits);
  } else {
    n = format_fixed_quickly(out, value, precision);
  }
  if (n == 0) return 0;
  return end_line<crlf>(out, n);
}

// Writes the value line of the 16-bit integer at `bytes` at `out` as
// set_integer_line writes it; returns its length.
template <bool crlf>
std::size_t write_integer_line(char* out, const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  const int value = static_cast<std::int16_t>(b[0] | (b[1] << 8));
  if (value >= 0 && value < 1000) {
    const int digits = 1 + (value >= 10) + (value >= 100);
    std::memcpy(out, kSmallIntegerLines.text[value] + 3 - digits, 4);  // the digits and the newline
    return end_line<crlf>(out, static_cast<std::size_t>(digits));
  }
  const int n = format_integer(out, value, 0);
  return end_line<crlf>(out, static_cast<std::size_t>(n));
}

// Writes the value line of the string at `bytes` at `out`; returns its
// length, or 0 when its NUL does not stand within sixteen bytes with no
// line end before it. Sixteen bytes are read and written.
template <bool crlf>
std::size_t write_string_line(char* out, const char* bytes) {
  const unsigned mask = string_end_mask(bytes);
  const auto at = static_cast<std::size_t>(__builtin_ctz(mask | 0x10000u));
  if (at == 16 || bytes[at] != '\0') return 0;
  copy16(out, bytes);
  return end_line<crlf>(out, at);
}

}  // namespace

BinaryRunCodes::BinaryRunCodes() {
  std::memset(action_, kPass, sizeof action_);
  action_[0] = kStop;
}

void BinaryRunCodes::renumber(int code, int to) {
  if (code >= 0 && code < kCodeCount && action_[code] >= kRenumbered) return;  // the first renumbering holds
  if (to < 0 || to > 999 || renumbered_ == kMaxRenumbered) {
    stop_at(code);
    return;
  }
  renumbered_to_[renumbered_] = static_cast<std::int16_t>(to);
  set(code, static_cast<std::uint8_t>(kRenumbered + renumbered_++));
}

namespace {

// read_binary_run for reals of P decimals (any precision where P is -1),
// line ends written as CR LF where `crlf`.
template <int P, bool crlf>
char* read_binary_run_at(GroupReader& reader, char* out, const char* end, const BinaryRunCodes& codes) {
  InputSource& input = reader.translate_file;
  const int precision = reader.real_precision;
  while (static_cast<std::size_t>(end - out) >= kBinaryRunGroupRoom && input.held() >= kIntegerGroupBytes) {
    const char* bytes = input.cursor();
    const int code = static_cast<unsigned char>(bytes[0]);
    if (code >= BinaryRunCodes::kCodeCount || code == reader.filtered_code) break;
    const std::uint8_t action = codes.action(code);
    if (action == BinaryRunCodes::kStop) break;
    char* value = out + (crlf ? 5 : 4);
    std::size_t length;
    if (is_real_code(code)) {
      if (input.held() < kRealGroupBytes ||
          (length = write_real_line<P, crlf>(value, bytes + 1, precision)) == 0)
        break;
      input.skip(kRealGroupBytes);
    } else if (is_int_code(code)) {
      length = write_integer_line<crlf>(value, bytes + 1);
      input.skip(kIntegerGroupBytes);
    } else {
      if (input.held() < kStringGroupBytes || (length = write_string_line<crlf>(value, bytes + 1)) == 0)
        break;
      input.skip(length - (crlf ? 1 : 0) + 1);  // the code byte, the string and its NUL
    }
    if (action == BinaryRunCodes::kDrop) continue;  // what was written there is written over
    const int written_code = action == BinaryRunCodes::kPass ? code : codes.renumbered_to(action);
    std::memcpy(out, kSmallIntegerLines.text[written_code], 4);  // "%3d\n", as code lines stand
    if constexpr (crlf) end_line<true>(out, 3);
    out = value + length;
  }
  return out;
}

}  // namespace

char* read_binary_run(GroupReader& reader, char* out, const char* end, const BinaryRunCodes& codes) {
  if constexpr (std::endian::native != std::endian::little) return out;
  // Four decimals, the usual precision, have a loop of their own with the
  // formatter inline; any other takes the formatter's own switch.
  if (reader.real_precision == 4) return read_binary_run_at<4, false>(reader, out, end, codes);
  return read_binary_run_at<-1, false>(reader, out, end, codes);
}

char* read_binary_run_crlf(GroupReader& reader, char* out, const char* end, const BinaryRunCodes& codes) {
  if constexpr (std::endian::native != std::endian::little) return out;
  if (reader.real_precision == 4) return read_binary_run_at<4, true>(reader, out, end, codes);
  return read_binary_run_at<-1, true>(reader, out, end, codes);
}

}  // namespace travo
