// The shared line buffers, the two entity buffers and the writers that put
// text into the CREATE file and the non-compatible file.
#ifndef TRAVO_TRANSLATION_ENTITY_OUTPUT_H_
#define TRAVO_TRANSLATION_ENTITY_OUTPUT_H_

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "stream/line.h"
#include "stream/output_channel.h"

namespace travo {

// Every thread that translates holds its own lines, entity buffers and
// output files.

// The current group code line, as read or as rewritten by a translator.
extern thread_local constinit Line code_line;
// The value line of the current group, or the current entity's name line.
extern thread_local constinit Line value_line;
// A third line that a translator keeps aside while it reads on.
extern thread_local constinit Line aux_line;

// One entity's collected lines. It grows to hold an entity of any length and
// keeps its storage from one entity to the next, so memory is bounded by the
// longest entity of the drawing. The storage keeps kTextSlack spare bytes
// after the text for the sixteen-byte copies. Trivially destructible, so
// that each thread can hold its own: release() frees the storage.
class EntityBuffer {
 public:
  std::size_t length() const { return size_; }
  std::string_view view() const { return {data_, size_}; }
  void clear() { size_ = 0; }
  void release() {
    delete[] data_;
    data_ = nullptr;
    size_ = capacity_ = 0;
  }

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

// The entity as the CREATE file may receive it.
extern thread_local constinit EntityBuffer compatible_buffer;
// The entity whole, every group as read, for the non-compatible file.
extern thread_local constinit EntityBuffer noncompatible_buffer;

// The two output files.
extern thread_local constinit OutputChannel create_file;
extern thread_local constinit OutputChannel noncompatible_file;

// Empties all buffers and closes both channels without writing.
void reset_output();
// The same, freeing the storage of this thread's buffers and channels.
void release_output();

// Empties both entity buffers and seeds each with code_line and value_line.
void begin_entity();

inline void append_to_buffer(EntityBuffer& buffer, const Line& line) { buffer.append(line); }
inline void append_to_buffer(EntityBuffer& buffer, std::string_view text) { buffer.append(text); }

// Writes the buffer's text to the stream.
inline void write_buffer(OutputChannel& stream, const EntityBuffer& buffer) {
  std::string_view text = buffer.view();
  stream.write_padded(text.data(), text.size());
}

// Writes the text to the non-compatible file when that file is enabled.
void write_noncompatible(std::string_view text);
inline void write_noncompatible(const Line& line) { write_noncompatible(line.view()); }

// Writes `value` with options.real_precision decimals and a newline.
void write_real(double value, OutputChannel& stream);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_OUTPUT_H_
