// Recognising a later-release drawing and reading it through the walk.
#include "later/later_front_end.h"

#include <memory>
#include <string_view>

#include "later/later_walk.h"
#include "later/release_detection.h"

namespace travo {

bool read_later_drawing(GroupReader& reader) {
  InputSource& file = reader.translate_file;
  std::size_t held = file.peek(kReleasePeekBytes);
  BinaryLayout layout = BinaryLayout::kUnknown;
  ReleaseMarks marks =
      reader.binary_input
          ? scan_binary_start(reinterpret_cast<const unsigned char*>(file.cursor()), held, layout)
          : scan_ascii_start(std::string_view(file.cursor(), held));
  if (!marks.is_later()) return false;
  reader.read_produced(std::make_unique<LaterWalk>(file, layout));
  return true;
}

}  // namespace travo
