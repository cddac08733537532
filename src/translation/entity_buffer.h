// One entity's collected lines, as the CREATE file or the non-compatible
// file is to receive them.
#ifndef TRAVO_TRANSLATION_ENTITY_BUFFER_H_
#define TRAVO_TRANSLATION_ENTITY_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "stream/line.h"
#include "stream/text_scan.h"

namespace travo {

// It grows to hold an entity of any length and keeps its storage from one
// entity to the next, so memory is bounded by the longest entity of the
// drawing. The storage keeps kTextSlack spare bytes after the text for the
// sixteen-byte copies.
class EntityBuffer {
 public:
  EntityBuffer() = default;
  ~EntityBuffer() { delete[] data_; }
  EntityBuffer(const EntityBuffer&) = delete;
  EntityBuffer& operator=(const EntityBuffer&) = delete;

  std::size_t length() const { return size_; }
  std::string_view view() const { return {data_, size_}; }
  void clear() { size_ = 0; }

  void append(std::string_view text) {
    make_room(text.size());
    if (!text.empty()) std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  void append(const Line& line) {
    std::size_t n = static_cast<std::size_t>(line.length);
    make_room(n);
    if (n <= 16) {
      copy16(data_ + size_, line.text);  // the line's storage has the slack
    } else {
      std::memcpy(data_ + size_, line.text, n);
    }
    size_ += n;
  }

 private:
  void make_room(std::size_t n) {
    if (size_ + n + kTextSlack > capacity_) grow(size_ + n + kTextSlack);
  }
  void grow(std::size_t needed);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_BUFFER_H_
