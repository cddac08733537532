// The shared line buffers, the two entity buffers and the writers that put
// text into the CREATE file and the non-compatible file.
#ifndef TRAVO_STREAM_OUTPUT_H_
#define TRAVO_STREAM_OUTPUT_H_

#include <string>
#include <string_view>

#include "stream/line.h"
#include "stream/output_channel.h"

namespace travo {

// The current group code line, as read or as rewritten by a translator.
extern Line code_line;
// The value line of the current group, or the current entity's name line.
extern Line value_line;
// A third line that a translator keeps aside while it reads on.
extern Line aux_line;

// One entity's collected lines. It grows to hold an entity of any length and
// keeps its storage from one entity to the next, so memory is bounded by the
// longest entity of the drawing.
struct EntityBuffer {
  std::string text;
  std::size_t length() const { return text.size(); }
  void clear() { text.clear(); }
};

// The entity as the CREATE file may receive it.
extern EntityBuffer compatible_buffer;
// The entity whole, every group as read, for the non-compatible file.
extern EntityBuffer noncompatible_buffer;

// The two output files.
extern OutputChannel create_file;
extern OutputChannel noncompatible_file;

// Empties all buffers and closes both channels without writing.
void reset_output();

// Empties both entity buffers and seeds each with code_line and value_line.
void begin_entity();

inline void append_to_buffer(EntityBuffer& buffer, const Line& line) {
  buffer.text.append(line.text, static_cast<std::size_t>(line.length));
}
inline void append_to_buffer(EntityBuffer& buffer, std::string_view text) {
  buffer.text.append(text);
}

// Writes the buffer's text to the stream.
inline void write_buffer(OutputChannel& stream, EntityBuffer& buffer) {
  buffer.text.reserve(buffer.text.size() + kTextSlack);  // readable slack for the scan
  stream.write_padded(buffer.text.data(), buffer.text.size());
}

// Writes the text to the non-compatible file when that file is enabled.
void write_noncompatible(std::string_view text);
inline void write_noncompatible(const Line& line) { write_noncompatible(line.view()); }

// Writes `value` with options.real_precision decimals and a newline.
void write_real(double value, OutputChannel& stream);

}  // namespace travo

#endif  // TRAVO_STREAM_OUTPUT_H_
