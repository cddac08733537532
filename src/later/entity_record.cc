// The groups of one unit of a later-release drawing.
#include "later/entity_record.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "later/real_text.h"
#include "stream/shortest_real.h"

namespace travo {

// Holds a unit's groups in a vector of which only the first size_ entries count; the slots past
// them keep their string storage for the next unit. A real's text is made from its double on the
// first request, while reading a number takes the stored double, if there is one, before it parses
// text. Lookups scan from the front and give the first match.
void Group::make_text() const {
  char text[kMaxShortestRealChars];
  text_.assign(text, format_shortest_real(text, number));
  text_pending_ = false;
}

Group& EntityRecord::add(int code) {
  if (size_ == groups_.size()) groups_.emplace_back();
  // A reused slot still holds an old group, so clear() must drop its text, pending flag and
  // number. The reference lasts only until a later add makes the vector grow.
  Group& group = groups_[size_++];
  group.code = code;
  group.clear();
  return group;
}

void EntityRecord::add(int code, std::string_view value) { add(code).set_value(value); }

void EntityRecord::add(const Group& group) {
  if (size_ == groups_.size()) groups_.emplace_back();
  groups_[size_++] = group;
}

void EntityRecord::change_keeping_as_read(std::size_t i, std::string_view text) {
  if (as_read_count_ == as_read_.size()) as_read_.emplace_back();
  AsRead& kept = as_read_[as_read_count_++];
  kept.index = i;
  Group& group = groups_[i];
  // The old value must leave by the swap before set_value overwrites it; value_to_change() first
  // makes a text still pending.
  kept.text.swap(group.value_to_change());
  group.set_value(text);
  // Otherwise real_of would return the old double and ignore the new text.
  group.number = NAN;
}

std::string_view EntityRecord::as_read_value(std::size_t i) const {
  // The oldest entry wins, so a group changed twice still gives its value from before the first
  // change.
  for (std::size_t k = 0; k < as_read_count_; ++k) {
    if (as_read_[k].index == i) return as_read_[k].text;
  }
  return groups_[i].value();
}

void EntityRecord::erase(std::size_t i) {
  if (i >= size_) return;
  // Swapping carries the erased group to the slot just past the new end, where its text storage
  // can be reused.
  for (std::size_t j = i; j + 1 < size_; ++j) std::swap(groups_[j], groups_[j + 1]);
  --size_;
}

std::string_view EntityRecord::name() const {
  return size_ == 0 ? std::string_view() : std::string_view(groups_[0].value());
}

const Group* EntityRecord::find(int code) const {
  for (std::size_t i = 0; i < size_; ++i) {
    if (groups_[i].code == code) return &groups_[i];
  }
  return nullptr;
}

Group* EntityRecord::find(int code) { return const_cast<Group*>(std::as_const(*this).find(code)); }

double EntityRecord::real_of(const Group* group, double fallback) {
  if (group == nullptr) return fallback;
  if (group->has_number()) return group->number;
  double value;
  if (read_plain_decimal(group->value(), value)) return value;
  const char* text = group->value().c_str();
  char* end = nullptr;
  // strtod sets errno only on failure, so an old ERANGE would otherwise look like one.
  errno = 0;
  value = std::strtod(text, &end);
  if (end == text || errno == ERANGE) return fallback;
  return value;
}

long EntityRecord::integer_of(const Group* group, long fallback) {
  if (group == nullptr) return fallback;
  const char* text = group->value().c_str();
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  // Text after the digits is ignored, so "2.5" gives 2; no digits, or a number too large for long,
  // gives the fallback.
  if (end == text || errno == ERANGE) return fallback;
  return value;
}

}  // namespace travo
