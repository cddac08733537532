// Groups taken one after the other.
#include "later/group_cursor.h"

#include <cerrno>
#include <cstdlib>

#include "later/entity_common.h"

namespace travo {

// Taking moves the cursor only once code and value have both passed, so a refused group stays put
// for another attempt.
int GroupCursor::code_ahead(std::size_t ahead) const {
  return at_ + ahead < record_.size() ? record_[at_ + ahead].code : -1;
}

bool GroupCursor::take_real(int code, double& value) {
  if (this->code() != code || !finite_real(record_[at_], value)) return false;
  ++at_;
  return true;
}

bool GroupCursor::take_integer(int code, long& value) {
  if (this->code() != code) return false;
  const char* text = record_[at_].value().c_str();
  char* end = nullptr;
  errno = 0;
  long read = std::strtol(text, &end, 10);
  // Refuses text without a leading number or beyond long's range; trailing text passes, so "12abc"
  // gives 12.
  if (end == text || errno == ERANGE) return false;
  value = read;
  ++at_;
  return true;
}

}  // namespace travo
