// Growing an entity buffer, and the text that goes on in a temporary file.
#include "translation/entity_buffer.h"

#include <algorithm>

#include "stream/fatal_stop.h"

namespace travo {

void EntityBuffer::append_slowly(const char* text, std::size_t n) {
  if (size_ + n > memory_limit_) {
    if (stop_beyond_limit_) fatal_error(true, "Entity too long to translate ahead");
    spill_.append(data_, size_);
    size_ = 0;
    if (n > memory_limit_) {
      spill_.append(text, n);
      return;
    }
  }
  if (size_ + n + kTextSlack > capacity_) grow(size_ + n + kTextSlack);
  if (n > 0) std::memcpy(data_ + size_, text, n);
  size_ += n;
}

void EntityBuffer::grow(std::size_t needed) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity < needed) capacity *= 2;
  capacity = std::min(capacity, memory_limit_ + kTextSlack);
  char* bigger = new char[capacity]();
  if (size_ > 0) std::memcpy(bigger, data_, size_);
  delete[] data_;
  data_ = bigger;
  capacity_ = capacity;
}

void EntityBuffer::write_spilled_to(OutputChannel& stream) {
  // The whole text goes to the file, which is then read back through the
  // memory storage in blocks as large as it.
  spill_.append(data_, size_);
  size_ = 0;
  if (capacity_ < memory_limit_ + kTextSlack) grow(memory_limit_ + kTextSlack);
  const std::size_t block = capacity_ - kTextSlack;
  for (std::uint64_t at = 0; at < spill_.size();) {
    std::size_t n = spill_.read_at(at, data_, std::min<std::uint64_t>(block, spill_.size() - at));
    stream.write_padded(data_, n);
    at += n;
  }
}

void EntityBuffer::stop_beyond(std::size_t bytes) {
  bytes = std::min(bytes, kMemoryLimit);
  if (stop_beyond_limit_ && memory_limit_ == bytes) return;
  release_memory();
  memory_limit_ = bytes;
  stop_beyond_limit_ = true;
}

void EntityBuffer::release_memory() {
  clear();
  delete[] data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
}

}  // namespace travo
