// The groups of a fuzz input's drawing, read from its bytes and written back
// in the same form (ASCII or binary), for the structure-aware mutator.
#ifndef TRAVO_FUZZ_DXF_GROUPS_H_
#define TRAVO_FUZZ_DXF_GROUPS_H_

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace travo::fuzz {

// The layout of a fuzz input as the fuzz target decodes it: two leading
// bytes (switches and their parameter), then the drawing. Bit 0 of the
// first byte puts the binary sentinel in front of the drawing; a drawing
// may also carry the sentinel itself.
constexpr std::size_t kLeadingBytes = 2;
constexpr std::uint8_t kBinaryFormBit = 0x01;
constexpr char kSentinelWords[] = "AutoCAD Binary DXF";
constexpr std::size_t kSentinelBytes = 22;  // the words, CR LF, Ctrl-Z and NUL

// Binary groups as the group reader reads them: the code in one byte, then
// the value typed by the code. A string ends at its NUL, which the reader
// looks for within its first kStringBytesRead bytes.
enum class ValueType { kString, kReal, kInteger };
constexpr std::size_t kStringBytesRead = 256;
constexpr std::size_t kRealBytes = 8;
constexpr std::size_t kIntegerBytes = 2;
constexpr int kHighestBinaryCode = 255;

constexpr ValueType binary_value_type(int code) {
  if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) return ValueType::kReal;
  if (code >= 60 && code <= 79) return ValueType::kInteger;
  return ValueType::kString;
}

enum class GroupForm { kAscii, kBinary };

// Where a text lies in a DxfBody's store (fuzz inputs stay far below 4 GB).
struct Piece {
  std::uint32_t at = 0;
  std::uint32_t length = 0;
};

// One group. ASCII: the code line and the value line without their line
// ends, and whether each ends in CR LF (else LF). Binary: the value bytes,
// a string's without its NUL; `code_text` is empty.
struct DxfGroup {
  int code = 0;
  Piece code_text;
  Piece value;
  bool code_crlf = false;
  bool value_crlf = false;
};

// A fuzz input seen as groups: `head` bytes kept as they are (the leading
// bytes, and the sentinel when the drawing carries it), the groups, and the
// bytes after the last whole group. Pieces point into `store`, which holds
// the input and then every text that mutations add.
struct DxfBody {
  GroupForm form = GroupForm::kAscii;
  std::size_t head = 0;
  std::vector<DxfGroup> groups;
  Piece tail;
  std::string store;

  std::string_view text(Piece p) const { return std::string_view(store).substr(p.at, p.length); }
  std::string_view value(const DxfGroup& g) const { return text(g.value); }

  // Appends `s` to the store and returns where it lies.
  Piece add(std::string_view s) {
    Piece p{static_cast<std::uint32_t>(store.size()), static_cast<std::uint32_t>(s.size())};
    store.append(s);
    return p;
  }
};

namespace groups_detail {

inline bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The integer of an ASCII code line: blanks, an optional sign, digits,
// blanks. Large codes saturate, as the reader's do.
inline bool parse_code(std::string_view line, int* code) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  std::size_t first = i;
  long value = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    if (value < 100000000L) value = value * 10 + (line[i] - '0');
    ++i;
  }
  if (i == first) return false;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i != line.size()) return false;
  *code = static_cast<int>(negative ? -value : value);
  return true;
}

// The line from `at` to its LF: sets *text to the line without its end and
// *next past the LF; false when no LF follows.
inline bool next_line(std::string_view s, std::size_t at, Piece* text, bool* crlf, std::size_t* next) {
  std::size_t lf = s.find('\n', at);
  if (lf == std::string_view::npos) return false;
  *crlf = lf > at && s[lf - 1] == '\r';
  std::size_t end = *crlf ? lf - 1 : lf;
  *text = Piece{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)};
  *next = lf + 1;
  return true;
}

inline void parse_ascii_groups(DxfBody& body, std::size_t size) {
  std::string_view s(body.store.data(), size);
  std::size_t at = body.head;
  for (;;) {
    DxfGroup g;
    std::size_t value_at, next;
    if (!next_line(s, at, &g.code_text, &g.code_crlf, &value_at)) break;
    if (!parse_code(body.text(g.code_text), &g.code)) break;
    if (!next_line(s, value_at, &g.value, &g.value_crlf, &next)) break;
    body.groups.push_back(g);
    at = next;
  }
  body.tail = Piece{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size - at)};
}

// The length of the binary value of `code` at `at`, a string's NUL left out;
// false when the bytes end first or a string has no NUL where the reader
// looks for it.
inline bool binary_value_length(std::string_view s, std::size_t at, int code, std::size_t* n) {
  std::size_t left = s.size() - at;
  switch (binary_value_type(code)) {
    case ValueType::kReal: *n = kRealBytes; return left >= kRealBytes;
    case ValueType::kInteger: *n = kIntegerBytes; return left >= kIntegerBytes;
    case ValueType::kString: {
      std::size_t nul = s.substr(at, kStringBytesRead).find('\0');
      *n = nul;
      return nul != std::string_view::npos;
    }
  }
  return false;
}

inline void parse_binary_groups(DxfBody& body, std::size_t size) {
  std::string_view s(body.store.data(), size);
  std::size_t at = body.head;
  while (at < size) {
    DxfGroup g;
    g.code = static_cast<std::uint8_t>(s[at]);
    std::size_t n;
    if (!binary_value_length(s, at + 1, g.code, &n)) break;
    g.value = Piece{static_cast<std::uint32_t>(at + 1), static_cast<std::uint32_t>(n)};
    body.groups.push_back(g);
    at += 1 + n + (binary_value_type(g.code) == ValueType::kString ? 1 : 0);
  }
  body.tail = Piece{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size - at)};
}

}  // namespace groups_detail

// Reads the fuzz input `data` into `body` (cleared first). Returns false when
// no whole group stands after the head: the input is then no drawing to
// mutate group by group.
inline bool parse_dxf_body(const std::uint8_t* data, std::size_t size, DxfBody& body) {
  body.groups.clear();
  body.store.assign(reinterpret_cast<const char*>(data), size);
  body.tail = Piece{};
  if (size < kLeadingBytes) {
    body.form = GroupForm::kAscii;
    body.head = size;
    return false;
  }
  std::string_view drawing = std::string_view(body.store).substr(kLeadingBytes);
  const bool binary_bit = data[0] & kBinaryFormBit;
  const bool carries_sentinel =
      !binary_bit && drawing.size() >= kSentinelBytes && drawing.starts_with(kSentinelWords);
  body.form = binary_bit || carries_sentinel ? GroupForm::kBinary : GroupForm::kAscii;
  body.head = kLeadingBytes + (carries_sentinel ? kSentinelBytes : 0);
  if (body.form == GroupForm::kBinary) {
    groups_detail::parse_binary_groups(body, size);
  } else {
    groups_detail::parse_ascii_groups(body, size);
  }
  return !body.groups.empty();
}

// The number of bytes `g` takes when written.
inline std::size_t group_size(const DxfBody& body, const DxfGroup& g) {
  if (body.form == GroupForm::kBinary) {
    return 1 + g.value.length + (binary_value_type(g.code) == ValueType::kString ? 1 : 0);
  }
  return g.code_text.length + (g.code_crlf ? 2 : 1) + g.value.length + (g.value_crlf ? 2 : 1);
}

// The number of bytes `body` takes when written.
inline std::size_t body_size(const DxfBody& body) {
  std::size_t n = body.head + body.tail.length;
  for (const DxfGroup& g : body.groups) n += group_size(body, g);
  return n;
}

// Writes `body` at `out`, which has room for body_size(body) bytes; returns
// the number of bytes written.
inline std::size_t write_dxf_body(const DxfBody& body, std::uint8_t* out) {
  char* p = reinterpret_cast<char*>(out);
  auto put = [&p](std::string_view s) {
    if (!s.empty()) std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  put(std::string_view(body.store).substr(0, body.head));
  for (const DxfGroup& g : body.groups) {
    if (body.form == GroupForm::kBinary) {
      *p++ = static_cast<char>(g.code);
      put(body.value(g));
      if (binary_value_type(g.code) == ValueType::kString) *p++ = '\0';
    } else {
      put(body.text(g.code_text));
      put(g.code_crlf ? "\r\n" : "\n");
      put(body.value(g));
      put(g.value_crlf ? "\r\n" : "\n");
    }
  }
  put(body.text(body.tail));
  return static_cast<std::size_t>(p - reinterpret_cast<char*>(out));
}

// Writes `body` into `out` (cleared first).
inline void write_dxf_body(const DxfBody& body, std::string& out) {
  out.resize(body_size(body));
  write_dxf_body(body, reinterpret_cast<std::uint8_t*>(out.data()));
}

// The value of `g` as an ASCII drawing would hold it: a binary real in the
// fewest digits that read back to it, a binary integer in decimal.
inline void value_text(const DxfBody& body, const DxfGroup& g, std::string& out) {
  std::string_view v = body.value(g);
  out.clear();
  if (body.form == GroupForm::kAscii || binary_value_type(g.code) == ValueType::kString) {
    out.assign(v);
    return;
  }
  char digits[32];
  std::to_chars_result r;
  if (binary_value_type(g.code) == ValueType::kReal) {
    double d;
    std::memcpy(&d, v.data(), sizeof d);  // little-endian, as the reader's hosts are
    r = std::to_chars(digits, digits + sizeof digits, d);
  } else {
    std::int16_t i =
        static_cast<std::int16_t>(static_cast<std::uint8_t>(v[0]) | static_cast<std::uint8_t>(v[1]) << 8);
    r = std::to_chars(digits, digits + sizeof digits, i);
  }
  out.assign(digits, static_cast<std::size_t>(r.ptr - digits));
}

// Sets the value of `g` from `text` in the body's form: in ASCII a line
// (any LF turned into a blank, so the groups stay in step); in binary
// encoded for the group's code: a real as strtod reads the text, an integer
// as strtol reads it cut to 16 bits, a string without NULs and short enough
// for the reader to find its end. `text` must not lie in the store.
inline void set_value_text(DxfBody& body, DxfGroup& g, std::string_view text) {
  if (body.form == GroupForm::kAscii) {
    g.value = body.add(text);
    for (std::uint32_t i = 0; i < g.value.length; ++i) {
      if (body.store[g.value.at + i] == '\n') body.store[g.value.at + i] = ' ';
    }
    return;
  }
  std::string terminated(text);  // strtod and strtol need the NUL
  char bytes[kRealBytes];
  switch (binary_value_type(g.code)) {
    case ValueType::kReal: {
      double d = std::strtod(terminated.c_str(), nullptr);
      std::memcpy(bytes, &d, sizeof d);
      g.value = body.add(std::string_view(bytes, kRealBytes));
      return;
    }
    case ValueType::kInteger: {
      auto i = static_cast<std::uint16_t>(std::strtol(terminated.c_str(), nullptr, 10));
      bytes[0] = static_cast<char>(i & 0xff);
      bytes[1] = static_cast<char>(i >> 8);
      g.value = body.add(std::string_view(bytes, kIntegerBytes));
      return;
    }
    case ValueType::kString: {
      std::string_view s(terminated.c_str());  // up to the first NUL
      g.value = body.add(s.substr(0, kStringBytesRead - 1));
      return;
    }
  }
}

// The code line of `code` in the usual three-column layout ("  0", " 10",
// "999", " -1").
inline Piece add_code_text(DxfBody& body, int code) {
  char text[16];
  auto r = std::to_chars(text, text + sizeof text, code);
  std::size_t n = static_cast<std::size_t>(r.ptr - text);
  std::string line(n < 3 ? 3 - n : 0, ' ');
  line.append(text, n);
  return body.add(line);
}

// Sets the code of `g` to `code` (0 to 255 in binary), keeping its value,
// which in binary is converted when the code gives it another type.
inline void set_code(DxfBody& body, DxfGroup& g, int code) {
  if (body.form == GroupForm::kAscii) {
    g.code = code;
    g.code_text = add_code_text(body, code);
    return;
  }
  bool same_type = binary_value_type(code) == binary_value_type(g.code);
  std::string text;
  if (!same_type) value_text(body, g, text);
  g.code = code;
  if (!same_type) set_value_text(body, g, text);
}

// Appends to `to` a copy of group `g` of `from`, converted to the form of
// `to`. Returns false, adding nothing, for a code that binary cannot carry.
inline bool copy_group(const DxfBody& from, const DxfGroup& g, DxfBody& to, std::string& scratch) {
  DxfGroup copy = g;
  if (from.form == to.form) {
    copy.code_text = to.add(from.text(g.code_text));
    copy.value = to.add(from.value(g));
  } else if (to.form == GroupForm::kAscii) {
    copy.code_text = add_code_text(to, g.code);
    copy.code_crlf = copy.value_crlf = true;
    value_text(from, g, scratch);
    copy.value = to.add(scratch);
  } else {
    if (g.code < 0 || g.code > kHighestBinaryCode) return false;
    copy.code_text = Piece{};
    value_text(from, g, scratch);
    set_value_text(to, copy, scratch);
  }
  to.groups.push_back(copy);
  return true;
}

}  // namespace travo::fuzz

#endif  // TRAVO_FUZZ_DXF_GROUPS_H_
