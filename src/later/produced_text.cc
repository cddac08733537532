// The produced text of a later-release drawing.
#include "later/produced_text.h"

#include <cstring>

#include "stream/format.h"

namespace travo {

void ProducedText::group(int code, std::string_view value) {
  if (drained()) {
    text_.clear();
    taken_ = 0;
  }
  append_group_text(text_, code, value);
}

void ProducedText::divert(int code, std::string_view value) {
  if (drained()) {
    text_.clear();
    taken_ = 0;
  }
  text_.push_back(kDivertedGroupMark);
  append_group_text(text_, code, value);
}

std::size_t ProducedText::take(char* out, std::size_t room) {
  std::size_t n = text_.size() - taken_;
  if (n > room) n = room;
  std::memcpy(out, text_.data() + taken_, n);
  taken_ += n;
  return n;
}

}  // namespace travo
