// Counting the entities a conversion writes.
#include "later/written_entities.h"

namespace travo {

// Passes each group on, then counts a 0 group by its type. Just the first used_ entries of types_
// are live; clear() resets that number, so later types reuse the old strings.
void WrittenEntities::group(int code, std::string_view value) {
  out_.group(code, value);
  if (code != 0) return;
  for (std::size_t i = 0; i < used_; ++i) {
    if (types_[i].first == value) {
      ++types_[i].second;
      return;
    }
  }
  if (used_ == types_.size()) types_.emplace_back();
  types_[used_].first.assign(value);
  types_[used_].second = 1;
  ++used_;
}

void WrittenEntities::divert(int code, std::string_view value) {
  out_.divert(code, value);
  if (code == 0) diverted_ = true;
}

void WrittenEntities::clear() {
  used_ = 0;
  diverted_ = false;
}

}  // namespace travo
