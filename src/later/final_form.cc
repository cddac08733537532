// Curves' entities in their final CREATE form.
#include "later/final_form.h"

#include <cstdint>
#include <cstring>

#include "later/real_chars.h"
#include "stream/format.h"

namespace travo {
namespace {

// The longest value written so; a longer line would reach the
// translation in pieces.
constexpr std::size_t kLongestValue = kMaxLineChars - 8;
// The most bytes a code line takes: three columns and CR LF.
constexpr std::size_t kCodeLineBytes = 5;

char* put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* put_code_line(char* at, int code) {
  at[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
  at[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
  at[2] = static_cast<char>('0' + code % 10);
  at[3] = '\r';
  at[4] = '\n';
  return at + kCodeLineBytes;
}

char* put_value_line(char* at, std::string_view value) {
  at = put(at, value);
  at[0] = '\r';
  at[1] = '\n';
  return at + 2;
}

char* put_real_line(char* at, std::string_view code_line, double value) {
  at = put(at, code_line);
  at += write_real_chars(at, value);
  at[0] = '\r';
  at[1] = '\n';
  return at + 2;
}

int type_of(std::string_view name) {
  if (name == "VERTEX") return kVertex;
  if (name == "POLYLINE") return kPolyline;
  if (name == "SEQEND") return kSeqend;
  if (name == "3DLINE") return k3dLine;
  return -1;
}

// A polyline flag that leaves the polyline a 2D polyline of Release 9,
// for either target release.
bool is_plain_2d_flag(std::string_view value) {
  return value.size() == 1 && value[0] >= '0' && value[0] <= '3';
}

}  // namespace

namespace {

// True when one of the eight bytes of `word` is `byte` (repeated in each
// byte of `bytes`): the usual test for a zero byte, on word ^ bytes.
bool word_holds(std::uint64_t word, std::uint64_t bytes) {
  const std::uint64_t x = word ^ bytes;
  return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

constexpr std::uint64_t kNewlines = 0x0A0A0A0A0A0A0A0Aull;
constexpr std::uint64_t kReturns = 0x0D0D0D0D0D0D0D0Dull;

std::uint64_t load_word(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

std::uint32_t load_half_word(const char* at) {
  std::uint32_t half;
  std::memcpy(&half, at, sizeof half);
  return half;
}

bool word_holds_line_end(std::uint64_t word) {
  return word_holds(word, kNewlines) || word_holds(word, kReturns);
}

}  // namespace

bool reads_back_whole(std::string_view value) {
  const std::size_t n = value.size();
  if (n > kLongestValue) return false;
  const char* text = value.data();
  // Whole words, the last ending on the last byte (overlapping the one
  // before it); a short value in one word made of overlapping pieces, the
  // bytes left over zero.
  if (n >= 8) {
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      if (word_holds_line_end(load_word(text + i))) return false;
    }
    return !word_holds_line_end(load_word(text + n - 8));
  }
  if (n >= 4) {
    const std::uint64_t word = load_half_word(text) | std::uint64_t{load_half_word(text + n - 4)} << 32;
    return !word_holds_line_end(word);
  }
  if (n == 0) return true;
  const auto byte = [&](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(text[i])}; };
  return !word_holds_line_end(byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16);
}

void FinalForm::begin() {
  start_ = entities_.size();
  entry_ = FinalEntities::Entry();
  type_ = -1;
  failed_ = false;
}

void FinalForm::note_entity(int type) {
  type_ = type;
  if (entry_.run_count > 0 && entry_.runs[entry_.run_count - 1].type == type) {
    ++entry_.runs[entry_.run_count - 1].count;
    return;
  }
  if (entry_.run_count == FinalEntities::kMaxRuns) {
    failed_ = true;
    return;
  }
  entry_.runs[entry_.run_count++] = {type, 1};
}

namespace {

// The codes below 64 of `list`, as bits.
constexpr std::uint64_t bits_of(const CodeList& list) {
  std::uint64_t bits = 0;
  for (int slot = 0; slot < 8 && list[slot] != 0; ++slot) {
    if (list[slot] < 64) bits |= std::uint64_t{1} << list[slot];
  }
  return bits;
}

// The codes the translation leaves out of each type, and the one it
// renumbers in a VERTEX or SEQEND.
constexpr std::uint64_t kPolylineDropped = bits_of(POLYLINE_DROP_CODES);
constexpr std::uint64_t kVertexDropped = bits_of(HANDLE_Z_CODES);
constexpr std::uint64_t k3dLineDropped = bits_of(HANDLE_CODES);
constexpr int kZCode = Z_CODES[0];
constexpr int kElevationCode = ELEVATION_CODES[0];
static_assert(Z_CODES[1] == 0 && POLYLINE_DROP_CODES[7] == 0 && HANDLE_Z_CODES[7] == 0,
              "the lists fit the bits and the one renumbered code");

}  // namespace

int FinalForm::written_code(int code) const {
  if (code >= 64) return is_extrusion_code(code) ? -1 : code;
  const std::uint64_t bit = std::uint64_t{1} << code;
  switch (type_) {
    case kPolyline: return (kPolylineDropped & bit) != 0 ? -1 : code;
    case kVertex:
    case kSeqend:
      if ((kVertexDropped & bit) != 0) return -1;
      return code == kZCode ? kElevationCode : code;
    default: return (k3dLineDropped & bit) != 0 ? -1 : code;
  }
}

bool FinalForm::note_group(int code) {
  entry_.lines += 2;
  if (failed_) return false;
  if (code <= 0 || code > 999 || type_ < 0) {
    failed_ = true;
    return false;
  }
  return true;
}

void FinalForm::group(int code, std::string_view value) {
  if (code == 0) {
    entry_.lines += 2;
    const int type = type_of(value);
    if (type < 0) failed_ = true;
    if (failed_) return;
    note_entity(type);
  } else if (!note_group(code)) {
    return;
  }
  if (!reads_back_whole(value) || (type_ == kPolyline && code == 70 && !is_plain_2d_flag(value))) {
    failed_ = true;
    return;
  }
  const int written = code == 0 ? 0 : written_code(code);
  if (written < 0) return;
  char* at = entities_.reserve(kCodeLineBytes + value.size() + 2);
  at = put_code_line(at, written);
  entities_.keep_to(put_value_line(at, value));
}

void FinalForm::real(int code, double value) {
  if (!note_group(code)) return;
  const int written = written_code(code);
  if (written < 0) return;
  char* at = entities_.reserve(kCodeLineBytes + kRealCharsRoom + 2);
  at = put_code_line(at, written);
  at += write_real_chars(at, value);
  at[0] = '\r';
  at[1] = '\n';
  entities_.keep_to(at + 2);
}

namespace {

// A VERTEX up to its layer's value, and the code lines of its reals, in
// their final form.
constexpr std::string_view kVertexStart = "  0\r\nVERTEX\r\n  8\r\n";
constexpr std::string_view kVertexX = " 10\r\n", kVertexY = " 20\r\n", kVertexElevation = " 38\r\n",
                           kVertexBulge = " 42\r\n";
static_assert(kZCode == 30 && kElevationCode == 38, "a VERTEX's Z is written as its elevation");

}  // namespace

void FinalForm::vertex(std::string_view layer, double x, double y, double elevation, double bulge) {
  entry_.lines += 8 + (elevation != 0 ? 2 : 0) + (bulge != 0 ? 2 : 0);
  if (failed_) return;
  if (!reads_back_whole(layer)) {
    failed_ = true;
    return;
  }
  note_entity(kVertex);
  constexpr std::size_t kRealLines = 4 * (kVertexX.size() + kRealCharsRoom + 2);
  char* at = entities_.reserve(kVertexStart.size() + layer.size() + 2 + kRealLines);
  at = put(at, kVertexStart);
  at = put_value_line(at, layer);
  at = put_real_line(at, kVertexX, x);
  at = put_real_line(at, kVertexY, y);
  if (elevation != 0) at = put_real_line(at, kVertexElevation, elevation);
  if (bulge != 0) at = put_real_line(at, kVertexBulge, bulge);
  entities_.keep_to(at);
}

namespace {

constexpr std::string_view kVertexStartWidth = " 40\r\n", kVertexEndWidth = " 41\r\n";

char* put_text_line(char* at, std::string_view code_line, std::string_view value) {
  return put_value_line(put(at, code_line), value);
}

}  // namespace

void FinalForm::vertex_texts(const VertexTexts& v) {
  entry_.lines +=
      8 + 2 * (int{v.has_elevation} + int{v.has_start_width} + int{v.has_end_width} + int{v.has_bulge});
  if (failed_) return;
  // The reals' texts always read back whole (VertexTexts).
  if (!reads_back_whole(v.layer) || (v.has_start_width && !reads_back_whole(v.start_width)) ||
      (v.has_end_width && !reads_back_whole(v.end_width))) {
    failed_ = true;
    return;
  }
  note_entity(kVertex);
  const std::size_t values = v.layer.size() + v.x.size() + v.y.size() + v.elevation.size() +
                             v.start_width.size() + v.end_width.size() + v.bulge.size();
  char* at = entities_.reserve(kVertexStart.size() + 7 * (kCodeLineBytes + 2) + values);
  at = put(at, kVertexStart);
  at = put_value_line(at, v.layer);
  at = put_text_line(at, kVertexX, v.x);
  at = put_text_line(at, kVertexY, v.y);
  if (v.has_elevation) at = put_text_line(at, kVertexElevation, v.elevation);
  if (v.has_start_width) at = put_text_line(at, kVertexStartWidth, v.start_width);
  if (v.has_end_width) at = put_text_line(at, kVertexEndWidth, v.end_width);
  if (v.has_bulge) at = put_text_line(at, kVertexBulge, v.bulge);
  entities_.keep_to(at);
}

bool FinalForm::end() {
  if (failed_ || entry_.run_count == 0) {
    entities_.drop_since(start_);
    return false;
  }
  entities_.add(entry_, start_);
  return true;
}

}  // namespace travo
