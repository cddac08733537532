// One entity's collected lines, as the CREATE file or the non-compatible
// file is to receive them.
#ifndef TRAVO_TRANSLATION_ENTITY_BUFFER_H_
#define TRAVO_TRANSLATION_ENTITY_BUFFER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "stream/line.h"
#include "stream/output_channel.h"
#include "stream/spill_file.h"
#include "stream/text_scan.h"

namespace travo {

// It holds an entity of any length. Up to kMemoryLimit bytes the text stays
// in memory, in storage that grows as needed and is kept from one entity to
// the next; an entity that outgrows it goes on in a temporary file, so that
// memory stays bounded whatever the drawing holds. The storage keeps
// kTextSlack spare bytes after the text for the sixteen-byte copies.
class EntityBuffer {
 public:
  // The most text held in memory.
  static constexpr std::size_t kMemoryLimit = std::size_t{4} << 20;

  EntityBuffer() = default;
  ~EntityBuffer() { delete[] data_; }
  EntityBuffer(const EntityBuffer&) = delete;
  EntityBuffer& operator=(const EntityBuffer&) = delete;

  // Bytes of text, in memory and in the temporary file.
  std::uint64_t length() const { return spill_.size() + size_; }
  // True when part of the text is in the temporary file.
  bool spilled() const { return spill_.size() != 0; }
  // The text held in memory: the whole text unless spilled().
  std::string_view view() const { return {data_, size_}; }
  void clear() {
    size_ = 0;
    if (spilled()) spill_.clear();
  }

  void append(std::string_view text) {
    if (size_ + text.size() + kTextSlack > capacity_) {
      append_slowly(text.data(), text.size());
      return;
    }
    if (!text.empty()) std::memcpy(data_ + size_, text.data(), text.size());
    size_ += text.size();
  }
  // The same for a text followed by kTextSlack readable bytes: one of at
  // most 48 bytes is copied sixteen bytes at a time, inline.
  void append_padded(const char* text, std::size_t n) {
    if (n > 48 || size_ + n + kTextSlack > capacity_) {
      append(std::string_view(text, n));
      return;
    }
    char* out = data_ + size_;
    copy16(out, text);
    if (n > 16) copy16(out + 16, text + 16);
    if (n > 32) copy16(out + 32, text + 32);
    size_ += n;
  }
  void append(const Line& line) {
    std::size_t n = static_cast<std::size_t>(line.length);
    if (size_ + n + kTextSlack > capacity_) {
      append_slowly(line.text, n);
      return;
    }
    if (n <= 16) {
      copy16(data_ + size_, line.text);  // the line's storage has the slack
    } else {
      std::memcpy(data_ + size_, line.text, n);
    }
    size_ += n;
  }

  // Room for `n` more bytes of text in memory: where the text ends, with
  // n + kTextSlack bytes of storage after it, for the caller to write
  // into and then count with added(); nullptr where n more bytes would
  // take the text past its memory limit.
  char* room_for(std::size_t n) {
    if (size_ + n > memory_limit_) return nullptr;
    if (size_ + n + kTextSlack > capacity_) grow(size_ + n + kTextSlack);
    return data_ + size_;
  }
  // Counts `n` bytes written at room_for's answer as part of the text.
  void added(std::size_t n) { size_ += n; }

  // Writes the whole text to `stream`.
  void write_to(OutputChannel& stream) {
    if (spilled()) {
      write_spilled_to(stream);
      return;
    }
    stream.write_padded(data_, size_);
  }

  // From now on, text beyond `bytes` (at most kMemoryLimit) stops the
  // translation with a FatalStop instead of going on in a temporary file:
  // a thread that translates ahead leaves such an entity to the run.
  void stop_beyond(std::size_t bytes);

  // Forgets the text and frees its memory storage; the buffer stays usable.
  void release_memory();

 private:
  // Appends text that does not fit the storage as it is: grows it, or moves
  // the text held so far to the temporary file.
  void append_slowly(const char* text, std::size_t n);
  void grow(std::size_t needed);
  void write_spilled_to(OutputChannel& stream);

  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;  // bytes of data_, the slack included
  std::size_t memory_limit_ = kMemoryLimit;
  bool stop_beyond_limit_ = false;
  SpillFile spill_;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_BUFFER_H_
