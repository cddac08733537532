// Where a translation reports what it is translating: the console on the
// run, a quiet keeper of the latest text on a thread that works ahead.
#ifndef TRAVO_TRANSLATION_STATUS_SINK_H_
#define TRAVO_TRANSLATION_STATUS_SINK_H_

#include <cstddef>
#include <string_view>

namespace travo {

// The status line shows at most this many characters of a text.
constexpr std::size_t kStatusShown = 35;
// A text of more characters than this before its first line end reaches
// past the blanks that the next status draws, so that its tail stays on
// the screen.
constexpr std::size_t kStatusBlanked = 21;

class StatusSink {
 public:
  // Shows `text`, cut at its first line end, as what is being translated.
  virtual void show_status(std::string_view text) = 0;

 protected:
  ~StatusSink() = default;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_STATUS_SINK_H_
