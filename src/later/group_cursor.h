// Reading an entity's groups one after the other, for entities whose groups
// come in counted runs (the boundaries and pattern lines of a HATCH).
#ifndef TRAVO_LATER_GROUP_CURSOR_H_
#define TRAVO_LATER_GROUP_CURSOR_H_

#include <cstddef>

#include "later/entity_record.h"

namespace travo {

class GroupCursor {
 public:
  // Starts at group `at` of `record`, which must outlive the cursor.
  GroupCursor(const EntityRecord& record, std::size_t at) : record_(record), at_(at) {}

  bool done() const { return at_ >= record_.size(); }
  std::size_t at() const { return at_; }
  // The code of the group at the cursor; -1 when done.
  int code() const { return done() ? -1 : record_[at_].code; }
  // The code of the group `ahead` groups past the cursor; -1 past the end.
  int code_ahead(std::size_t ahead) const;
  void skip() { ++at_; }

  // When the group at the cursor has `code` and a finite real value, sets
  // `value` to it, moves past it and returns true; otherwise returns false
  // and moves nowhere.
  bool take_real(int code, double& value);
  // The same for an integer value.
  bool take_integer(int code, long& value);

 private:
  const EntityRecord& record_;
  std::size_t at_;
};

}  // namespace travo

#endif  // TRAVO_LATER_GROUP_CURSOR_H_
