// Seeding the entity buffers and writing reals.
#include "translation/entity_output.h"

#include "stream/real_format.h"

namespace travo {
namespace {

// The rare reals the short path does not take: infinities, NaN and huge
// values.
[[gnu::noinline]] void write_real_generally(double value, int precision, OutputChannel& stream) {
  Line work;
  format_real_line(work, value, precision);
  stream.write(work);
}

}  // namespace

void begin_entity(Translation& t) {
  t.compatible_buffer.clear();
  t.noncompatible_buffer.clear();
  append_to_buffer(t.compatible_buffer, t.code_line);
  append_to_buffer(t.compatible_buffer, t.value_line);
  append_to_buffer(t.noncompatible_buffer, t.code_line);
  append_to_buffer(t.noncompatible_buffer, t.value_line);
}

void begin_compatible_entity(Translation& t) {
  t.compatible_buffer.clear();
  t.noncompatible_buffer.clear();
  append_to_buffer(t.compatible_buffer, t.code_line);
  append_to_buffer(t.compatible_buffer, t.value_line);
}

void write_real(const Translation& t, double value, OutputChannel& stream) {
  char text[64];  // 48 for the digits, the rest as slack for the copy
  std::size_t n = format_fixed_quickly(text, value, t.options.real_precision);
  if (n == 0) {
    write_real_generally(value, t.options.real_precision, stream);
    return;
  }
  text[n++] = '\n';
  stream.write_padded(text, n);
}

}  // namespace travo
