// Growing an entity buffer.
#include "translation/entity_buffer.h"

namespace travo {

void EntityBuffer::grow(std::size_t needed) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity < needed) capacity *= 2;
  char* bigger = new char[capacity]();
  if (size_ > 0) std::memcpy(bigger, data_, size_);
  delete[] data_;
  data_ = bigger;
  capacity_ = capacity;
}

}  // namespace travo
