// Line buffers, entity buffers and the writers of both output files.
#include "stream/output.h"

#include "run/options.h"
#include "stream/group_reader.h"
#include "stream/real_format.h"

namespace travo {

// Global state for translating one entity at a time: code_line and value_line must be filled
// before begin_entity() copies them into the two entity buffers. Each channel carries its own
// message for the stop raised when a write fails. Reals bypass the entity buffers and go straight
// to a channel.
Line code_line;
Line value_line;
Line aux_line;
EntityBuffer compatible_buffer;
EntityBuffer noncompatible_buffer;
OutputChannel create_file("Cannot write CREATE file");
OutputChannel noncompatible_file("Cannot write non-compatible file");

void reset_output() {
  code_line.clear();
  value_line.clear();
  aux_line.clear();
  compatible_buffer.clear();
  noncompatible_buffer.clear();
  // Text already buffered still goes to the file here, but held text is left out and a failed
  // write is not reported.
  create_file.close_quietly();
  noncompatible_file.close_quietly();
}

void EntityBuffer::grow(std::size_t needed) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity < needed) capacity *= 2;
  std::unique_ptr<char[]> bigger(new char[capacity]());
  if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
  data_ = std::move(bigger);
  capacity_ = capacity;
}

void begin_entity() {
  compatible_buffer.clear();
  noncompatible_buffer.clear();
  append_to_buffer(compatible_buffer, code_line);
  append_to_buffer(compatible_buffer, value_line);
  append_to_buffer(noncompatible_buffer, code_line);
  append_to_buffer(noncompatible_buffer, value_line);
}

void write_noncompatible(std::string_view text) {
  if (options.noncompatible_enabled) noncompatible_file.write(text);
}

void write_real(double value, OutputChannel& stream) {
  char text[64];  // 48 for the digits, the rest as slack for the copy
  std::size_t n = format_fixed_quickly(text, value, options.real_precision);
  if (n == 0) {
    static Line work;  // rare: infinities, NaN and huge values
    format_real_line(work, value, options.real_precision);
    stream.write(work);
    return;
  }
  // The newline takes the byte after the digits: 1.5 at two decimals gives n = 4, so five bytes
  // are passed and six stored.
  text[n++] = '\n';
  stream.write_padded(text, n);
}

}  // namespace travo
