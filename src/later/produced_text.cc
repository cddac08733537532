// The produced text of a later-release drawing.
#include "later/produced_text.h"

#include <algorithm>
#include <cstring>

#include "later/real_chars.h"
#include "stream/format.h"
#include "stream/integer_text.h"

namespace travo {
namespace {

// The most characters of a code line: a code as format_integer writes it.
constexpr std::size_t kMaxCodeChars = 24;
// The least storage the text starts with.
constexpr std::size_t kFirstCapacity = 1 << 16;

// Writes the code right-justified in three columns and a newline at `out`;
// codes of up to three digits, nearly all of them, without the general
// integer formatting. Returns the end.
char* write_code_line(char* out, int code) {
  if (code >= 0 && code < 1000) {
    out[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
    out[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
    out[2] = static_cast<char>('0' + code % 10);
    out[3] = '\n';
    return out + 4;
  }
  char* end = out + format_integer(out, code, 3);
  *end = '\n';
  return end + 1;
}

}  // namespace

char* ProducedText::reserve(std::size_t count) {
  if (drained()) size_ = taken_ = final_marks_pending_ = 0;
  if (size_ + count > capacity_) {
    const std::size_t capacity = std::max({kFirstCapacity, 2 * capacity_, size_ + count});
    std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > taken_) std::memcpy(text.get() + taken_, text_.get() + taken_, size_ - taken_);
    text_ = std::move(text);
    capacity_ = capacity;
  }
  return text_.get() + size_;
}

void ProducedText::write_group(char* at, int code, std::string_view value) {
  char* p = write_code_line(at, code);
  if (!value.empty()) std::memcpy(p, value.data(), value.size());
  p += value.size();
  *p++ = '\n';
  size_ = static_cast<std::size_t>(p - text_.get());
}

void ProducedText::group(int code, std::string_view value) {
  if (in_final_) {
    final_form_->group(code, value);
    return;
  }
  if (code == 0) {
    if (value == "POLYLINE") {
      polyline_open_ = true;
    } else if (value == "SEQEND") {
      polyline_open_ = false;
    }
  }
  write_group(reserve(kMaxCodeChars + 2 + value.size()), code, value);
}

void ProducedText::divert(int code, std::string_view value) {
  char* at = reserve(kMaxCodeChars + 3 + value.size());
  *at = kDivertedGroupMark;
  write_group(at + 1, code, value);
}

namespace {

// The groups of a VERTEX up to its layer's value, and the code lines of
// its reals, as write_code_line writes them.
constexpr std::string_view kVertexStart = "  0\nVERTEX\n  8\n";
constexpr std::string_view kVertexX = " 10\n", kVertexY = " 20\n", kVertexElevation = " 30\n",
                           kVertexBulge = " 42\n";

char* put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Writes the code line and the real's line.
char* put_real(char* at, std::string_view code_line, double value) {
  at = put(at, code_line);
  at += write_real_chars(at, value);
  *at = '\n';
  return at + 1;
}

}  // namespace

void ProducedText::vertex(std::string_view layer, double x, double y, double elevation, double bulge) {
  if (in_final_) {
    final_form_->vertex(layer, x, y, elevation, bulge);
    return;
  }
  constexpr std::size_t kRealLines = 4 * (kVertexX.size() + kRealCharsRoom + 1);
  char* at = reserve(kVertexStart.size() + layer.size() + 1 + kRealLines);
  at = put(at, kVertexStart);
  at = put(at, layer);
  *at++ = '\n';
  at = put_real(at, kVertexX, x);
  at = put_real(at, kVertexY, y);
  if (elevation != 0) at = put_real(at, kVertexElevation, elevation);
  if (bulge != 0) at = put_real(at, kVertexBulge, bulge);
  size_ = static_cast<std::size_t>(at - text_.get());
}

void ProducedText::real(int code, double value) {
  if (in_final_) {
    final_form_->real(code, value);
    return;
  }
  LaterOutput::real(code, value);
}

void ProducedText::vertex_texts(const VertexTexts& vertex) {
  if (in_final_) {
    final_form_->vertex_texts(vertex);
    return;
  }
  LaterOutput::vertex_texts(vertex);
}

void ProducedText::write_final_to(FinalEntities* entities) {
  final_entities_ = entities;
  final_form_ = entities != nullptr ? std::make_unique<FinalForm>(*entities) : nullptr;
}

bool ProducedText::begin_final() {
  if (final_form_ == nullptr || polyline_open_ || in_final_) return false;
  final_form_->begin();
  in_final_ = true;
  return true;
}

bool ProducedText::end_final() {
  in_final_ = false;
  if (!final_form_->end()) return false;
  char* at = reserve(kMaxCodeChars + 3);
  final_marks_pending_ += 1;  // after reserve, which starts the count afresh once all is taken
  write_group(at, 0, std::string_view(&kFinalEntitiesMark, 1));
  return true;
}

void ProducedText::discard() {
  // Drained, every mark has been taken, and its entry is the reader's.
  if (!drained()) {
    for (; final_marks_pending_ > 0; --final_marks_pending_) final_entities_->pop_back();
  }
  size_ = taken_ = final_marks_pending_ = 0;
}

std::size_t ProducedText::take(char* out, std::size_t room) {
  const std::size_t n = std::min(size_ - taken_, room);
  if (n == 0) return 0;
  std::memcpy(out, text_.get() + taken_, n);
  taken_ += n;
  return n;
}

}  // namespace travo
