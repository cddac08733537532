// The writers that put entities, lines and reals into the CREATE file and
// the non-compatible file.
#ifndef TRAVO_TRANSLATION_ENTITY_OUTPUT_H_
#define TRAVO_TRANSLATION_ENTITY_OUTPUT_H_

#include <string_view>

#include "stream/line.h"
#include "stream/output_channel.h"
#include "translation/entity_buffer.h"
#include "translation/translation.h"

namespace travo {

// Empties both entity buffers and seeds each with code_line and value_line.
void begin_entity(Translation& t);
// The same for an entity whose text as read is not gathered: only
// compatible_buffer is seeded.
void begin_compatible_entity(Translation& t);

inline void append_to_buffer(EntityBuffer& buffer, const Line& line) { buffer.append(line); }
inline void append_to_buffer(EntityBuffer& buffer, std::string_view text) { buffer.append(text); }

// Writes the buffer's text to the stream.
inline void write_buffer(OutputChannel& stream, EntityBuffer& buffer) { buffer.write_to(stream); }

// Writes the text to the non-compatible file when that file is enabled.
inline void write_noncompatible(Translation& t, std::string_view text) {
  if (t.options.noncompatible_enabled) t.noncompatible_file.write(text);
}
inline void write_noncompatible(Translation& t, const Line& line) {
  if (t.options.noncompatible_enabled) t.noncompatible_file.write(line);
}
inline void write_noncompatible(Translation& t, EntityBuffer& buffer) {
  if (t.options.noncompatible_enabled) buffer.write_to(t.noncompatible_file);
}

// Writes `value` with options.real_precision decimals and a newline.
void write_real(const Translation& t, double value, OutputChannel& stream);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_ENTITY_OUTPUT_H_
