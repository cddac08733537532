// Recognising a later-release drawing and reading it through the walk.
#include "later/later_front_end.h"

#include <memory>
#include <string_view>

#include "later/later_walk.h"
#include "later/release_detection.h"

namespace travo {

bool read_later_drawing(GroupReader& reader) {
  InputSource& file = reader.translate_file;
  if (reader.binary_input) return false;
  std::size_t held = file.peek(kReleasePeekBytes);
  if (!scan_ascii_start(std::string_view(file.cursor(), held)).is_later()) return false;
  reader.read_produced(std::make_unique<LaterWalk>(file));
  return true;
}

}  // namespace travo
