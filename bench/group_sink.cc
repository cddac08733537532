// Encodes DXF groups as ASCII or binary DXF text into a buffered output.
#include "group_sink.h"

#include <cmath>
#include <cstring>

namespace bench {
namespace {

// Flush once this much text is buffered; one group never exceeds 300 bytes.
constexpr std::size_t FLUSH_AT = 1 << 20;

// Appends the decimal digits of value (no sign).
void append_unsigned(std::string& out, std::uint64_t value) {
  // The largest 64-bit value has 20 digits.
  char digits[20];
  int n = 0;
  // Runs at least once, so 0 gives "0". Digits come out lowest first and are then copied in
  // reverse.
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) out.push_back(digits[--n]);
}

// Shifting makes the result independent of the machine's byte order: 1000 in two bytes is E8 03.
void append_little_endian(std::string& out, std::uint64_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>(bits & 0xff));
    bits >>= 8;
  }
}

// Appends value right-justified in six columns, as "%6d" would.
void append_integer(std::string& out, int value) {
  std::string digits;
  if (value < 0) digits.push_back('-');
  // Widened before negating, since the smallest int has no positive counterpart.
  append_unsigned(digits, static_cast<std::uint64_t>(value < 0 ? -static_cast<long long>(value) : value));
  if (digits.size() < 6) out.append(6 - digits.size(), ' ');
  out.append(digits);
}

}  // namespace

ValueType value_type(int code) {
  if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) return ValueType::real;
  if (code >= 60 && code <= 79) return ValueType::integer;
  return ValueType::string;
}

// Covers the wider code ranges of later releases; codes in none of the ranges, such as 5 or 100,
// are strings.
ValueType later_value_type(int code) {
  struct Range {
    int low, high;
    ValueType type;
  };
  static constexpr Range RANGES[] = {
      {10, 59, ValueType::real},        {60, 79, ValueType::integer},   {90, 99, ValueType::integer},
      {110, 149, ValueType::real},      {160, 179, ValueType::integer}, {210, 239, ValueType::real},
      {270, 299, ValueType::integer},   {370, 389, ValueType::integer}, {400, 409, ValueType::integer},
      {420, 459, ValueType::integer},   {460, 469, ValueType::real},    {1010, 1059, ValueType::real},
      {1060, 1071, ValueType::integer},
  };
  for (const Range& range : RANGES) {
    if (code >= range.low && code <= range.high) return range.type;
  }
  return ValueType::string;
}

// Gives the width of an integer in a binary drawing. Codes not named here take 2 bytes.
int later_integer_bytes(int code) {
  if (code >= 290 && code <= 299) return 1;
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071) return 4;
  if (code >= 160 && code <= 169) return 8;
  return 2;
}

// Rounds to millionths and drops trailing zeros but keeps one decimal, so 10 gives "10.0". The
// scaled value must fit in a long long.
void append_real(std::string& out, double value) {
  long long micros = std::llround(value * 1e6);
  // Testing the rounded number keeps a tiny negative value from becoming "-0.0".
  if (micros < 0) {
    out.push_back('-');
    micros = -micros;
  }
  append_unsigned(out, static_cast<std::uint64_t>(micros / 1000000));
  out.push_back('.');
  int fraction = static_cast<int>(micros % 1000000);
  int width = 6;
  // Width remembers the leading zeros: 0.0625 is 62500 millionths, trimmed to 625 with width 4,
  // which is written as "0625".
  while (width > 1 && fraction % 10 == 0) {
    fraction /= 10;
    --width;
  }
  char digits[6];
  for (int i = width - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + fraction % 10);
    fraction /= 10;
  }
  out.append(digits, width);
}

GroupSink::GroupSink(std::FILE* out, Encoding encoding, LineEnd line_end, Layout layout)
    : out_(out), encoding_(encoding), line_end_(line_end), layout_(layout) {
  // The buffer is tested only after a group is added, so it needs some room beyond FLUSH_AT to
  // avoid growing.
  buffer_.reserve(FLUSH_AT + 4096);
  // The sentinel has to precede all groups, so it goes in before any can be written.
  if (encoding_ == Encoding::binary) buffer_.append(BINARY_SENTINEL, BINARY_SENTINEL_SIZE);
}

GroupSink::~GroupSink() { flush(); }

void GroupSink::code(int code) {
  if (encoding_ == Encoding::binary) {
    append_little_endian(buffer_, static_cast<std::uint16_t>(code), layout_ == Layout::release2000 ? 2 : 1);
    return;
  }
  // Pads the code to three columns, so 0 has two blanks before it.
  if (code < 100) buffer_.push_back(' ');
  if (code < 10) buffer_.push_back(' ');
  append_unsigned(buffer_, static_cast<std::uint64_t>(code));
  end_line();
}

void GroupSink::end_line() {
  if (line_end_ == LineEnd::crlf) buffer_.push_back('\r');
  buffer_.push_back('\n');
}

void GroupSink::string(int code_value, std::string_view value) {
  code(code_value);
  // Longer values are cut to MAX_STRING_VALUE, which keeps the size of a group bounded.
  buffer_.append(value.substr(0, MAX_STRING_VALUE));
  if (encoding_ == Encoding::binary) {
    buffer_.push_back('\0');
  } else {
    end_line();
  }
  maybe_flush();
}

void GroupSink::integer(int code_value, int value) {
  code(code_value);
  if (encoding_ == Encoding::binary) {
    int bytes = layout_ == Layout::release2000 ? later_integer_bytes(code_value) : 2;
    // Sign extension makes negative values right at any width: -1 gives FF in all 8 bytes.
    append_little_endian(buffer_, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), bytes);
  } else {
    append_integer(buffer_, value);
    end_line();
  }
  maybe_flush();
}

void GroupSink::real(int code_value, double value) {
  code(code_value);
  if (encoding_ == Encoding::binary) {
    std::uint64_t bits;
    // Copies the bit pattern of the double, so binary values are not rounded as ASCII ones are.
    std::memcpy(&bits, &value, sizeof bits);
    append_little_endian(buffer_, bits, 8);
  } else {
    append_real(buffer_, value);
    end_line();
  }
  maybe_flush();
}

// The codes of Y and Z lie 10 and 20 above that of X, so 210 gives 210, 220 and 230.
void GroupSink::point(int code_value, double x, double y, double z) {
  real(code_value, x);
  real(code_value + 10, y);
  real(code_value + 20, z);
}

void GroupSink::maybe_flush() {
  // With no output file the text just stays in the buffer.
  if (buffer_.size() >= FLUSH_AT && out_ != nullptr) flush();
}

bool GroupSink::flush() {
  if (out_ == nullptr) return !failed_;
  if (!buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size()) failed_ = true;
    flushed_ += buffer_.size();
    buffer_.clear();
  }
  if (std::fflush(out_) != 0) failed_ = true;
  return !failed_;
}

}  // namespace bench
