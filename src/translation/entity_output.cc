// Line buffers, entity buffers and the writers of both output files.
#include "translation/entity_output.h"

#include "translation/options.h"
#include "stream/group_reader.h"
#include "stream/real_format.h"

namespace travo {

thread_local constinit Line code_line;
thread_local constinit Line value_line;
thread_local constinit Line aux_line;
thread_local constinit EntityBuffer compatible_buffer;
thread_local constinit EntityBuffer noncompatible_buffer;
thread_local constinit OutputChannel create_file("Cannot write CREATE file");
thread_local constinit OutputChannel noncompatible_file("Cannot write non-compatible file");

void reset_output() {
  code_line.clear();
  value_line.clear();
  aux_line.clear();
  compatible_buffer.clear();
  noncompatible_buffer.clear();
  create_file.close_quietly();
  noncompatible_file.close_quietly();
}

void release_output() {
  reset_output();
  compatible_buffer.release();
  noncompatible_buffer.release();
  create_file.release();
  noncompatible_file.release();
}

void EntityBuffer::grow(std::size_t needed) {
  std::size_t capacity = capacity_ < 4096 ? 4096 : capacity_;
  while (capacity < needed) capacity *= 2;
  char* bigger = new char[capacity]();
  if (size_ > 0) std::memcpy(bigger, data_, size_);
  delete[] data_;
  data_ = bigger;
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
    thread_local constinit Line work;  // rare: infinities, NaN and huge values
    format_real_line(work, value, options.real_precision);
    stream.write(work);
    return;
  }
  text[n++] = '\n';
  stream.write_padded(text, n);
}

}  // namespace travo
