// One unit of a drawing of a later release held whole as its groups: an
// entity, a table entry or a header variable.
#ifndef TRAVO_LATER_ENTITY_RECORD_H_
#define TRAVO_LATER_ENTITY_RECORD_H_

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace travo {

// One group: its code and its value line's text without the line end.
// A binary drawing's real keeps its double and has its text made only when
// something asks for it, by the formatter the decoder would have used.
struct Group {
  Group() = default;
  Group(int group_code, std::string_view text) : code(group_code), text_(text) {}

  int code = 0;
  // The number `value()` reads back as where it is a normal double (not
  // zero or subnormal) that a binary drawing held and `value()` writes in
  // its shortest form, so that it need not be read again; otherwise NaN.
  // Only the reading of binary groups sets it.
  double number = NAN;

  // The value text; for a real set by set_shortest_real, made on the first
  // call.
  const std::string& value() const {
    if (text_pending_) make_text();
    return text_;
  }
  // The value text to change in place; `number` is left as it was.
  std::string& value_to_change() {
    if (text_pending_) make_text();
    return text_;
  }
  // Sets the value text; `number` is left as it was.
  void set_value(std::string_view text) {
    text_pending_ = false;
    text_.assign(text);
  }
  // Sets the value to the normal double `real`, whose text is the one
  // format_shortest_real writes, made when value() is first asked for.
  void set_shortest_real(double real) {
    number = real;
    text_pending_ = true;
  }

  bool has_number() const { return number == number; }  // not NaN
  // Makes the value an empty text without a number.
  void clear() {
    text_.clear();
    text_pending_ = false;
    number = NAN;
  }
  // Takes `other`'s code, value (whose storage the two swap) and number.
  void take_from(Group& other) {
    code = other.code;
    text_.swap(other.text_);
    text_pending_ = other.text_pending_;
    other.text_pending_ = false;
    number = other.number;
  }
  // The bytes the value holds: its text, or the double of a real whose
  // text is not made yet.
  std::size_t held_bytes() const { return text_pending_ ? sizeof number : text_.size(); }
  // Frees the text's storage where it is larger than `bytes`.
  void shrink_text(std::size_t bytes) {
    if (text_.capacity() > bytes) std::string().swap(text_);
  }

 private:
  void make_text() const;

  mutable std::string text_;
  mutable bool text_pending_ = false;
};

// The groups of one unit in the order read. clear() keeps the storage of
// the groups and of their texts, so a record reused from one entity to the
// next stops allocating once it has held the largest of them.
//
// A record may also keep the values as read of groups whose values were
// changed in place (change_keeping_as_read): the record then stands both
// for the unit as changed, which its groups give, and for the unit as read,
// which as_read_value gives and divert_entity writes.
class EntityRecord {
 public:
  void clear() {
    size_ = 0;
    as_read_count_ = 0;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Group& operator[](std::size_t i) const { return groups_[i]; }
  Group& operator[](std::size_t i) { return groups_[i]; }
  const Group* begin() const { return groups_.data(); }
  const Group* end() const { return groups_.data() + size_; }

  // Appends a group and returns it, its value empty.
  Group& add(int code);
  void add(int code, std::string_view value);
  // Appends a copy of `group`, its number included.
  void add(const Group& group);
  // Appends `group`, taken from it (Group::take_from).
  void add_taken(Group& group) {
    if (size_ == groups_.size()) groups_.emplace_back();
    groups_[size_++].take_from(group);
  }
  // Sets the value of the group at `i` to `text` (no number), keeping the
  // value it had as its value as read. The record's groups must then stay
  // where they are until it is cleared.
  void change_keeping_as_read(std::size_t i, std::string_view text);
  // The value as read of the group at `i`: the one kept by
  // change_keeping_as_read, or the group's value.
  std::string_view as_read_value(std::size_t i) const;

  // Removes the group at `i`, keeping the order of the others.
  void erase(std::size_t i);
  // Keeps the first `n` groups, dropping the rest (storage kept).
  void truncate(std::size_t n) {
    if (n < size_) size_ = n;
  }

  // The value of the first group (the entity's name for an entity).
  std::string_view name() const;
  // The first group with `code`, or nullptr.
  const Group* find(int code) const;
  Group* find(int code);
  // The first group with each of `codes`, or nullptr for a code that no
  // group has: as find gives them, in one pass over the groups that ends
  // once each is found.
  template <std::size_t N>
  std::array<const Group*, N> find_each(const std::array<int, N>& codes) const;
  // The value of the first group with `code` read as a number, or
  // `fallback` where there is none or it does not read as one.
  double real(int code, double fallback) const { return real_of(find(code), fallback); }
  // The value of `group` read as a number, as real reads it: `fallback`
  // for nullptr or a value that does not read as one.
  static double real_of(const Group* group, double fallback);
  long integer(int code, long fallback) const { return integer_of(find(code), fallback); }
  // The value of `group` read as an integer, as integer reads it.
  static long integer_of(const Group* group, long fallback);

 private:
  // A value as read that change_keeping_as_read replaced.
  struct AsRead {
    std::size_t index = 0;
    std::string text;
  };

  std::vector<Group> groups_;
  std::size_t size_ = 0;
  // The first as_read_count_ hold the values as read kept; storage kept.
  std::vector<AsRead> as_read_;
  std::size_t as_read_count_ = 0;
};

template <std::size_t N>
std::array<const Group*, N> EntityRecord::find_each(const std::array<int, N>& codes) const {
  std::array<const Group*, N> found{};
  std::size_t missing = N;
  for (std::size_t i = 0; i < size_ && missing > 0; ++i) {
    for (std::size_t k = 0; k < N; ++k) {
      if (groups_[i].code == codes[k] && found[k] == nullptr) {
        found[k] = &groups_[i];
        --missing;
      }
    }
  }
  return found;
}

}  // namespace travo

#endif  // TRAVO_LATER_ENTITY_RECORD_H_
