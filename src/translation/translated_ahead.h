// The text of both output files made ahead, by other threads, for stretches
// of the ENTITIES section of a drawing whose text is produced: queued in
// the drawing's order until the translation reaches each stretch's mark.
#ifndef TRAVO_TRANSLATION_TRANSLATED_AHEAD_H_
#define TRAVO_TRANSLATION_TRANSLATED_AHEAD_H_

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stream/line.h"

namespace travo {

// The value line of the entity that stands, in a produced text, for the
// next stretch translated ahead: the stretch's text is written in its
// place.
constexpr char kTranslatedAheadMark = 0x02;

inline bool is_translated_ahead_mark(const Line& value_line) {
  return value_line.length >= 1 && value_line.text[0] == kTranslatedAheadMark;
}

// One stretch's text: the entities from its first to the one before the
// entity it stopped at.
struct TranslatedStretch {
  std::string create_text;
  std::string noncompatible_text;
  // The latest status text shown while the stretch was translated.
  std::string latest_status;
  bool has_status = false;
  // Lines of produced text the stretch's translation read.
  std::uint64_t lines = 0;
};

// Stretches queued by the walk that produces the text and taken by the
// translation that reads it, both on the run's thread. Their storage is
// kept from stretch to stretch.
class TranslatedAhead {
 public:
  // A stretch at the back of the queue, its texts empty, to be filled.
  TranslatedStretch& add() {
    if (spare_.empty()) {
      queued_.push_back(std::make_unique<TranslatedStretch>());
    } else {
      queued_.push_back(std::move(spare_.back()));
      spare_.pop_back();
      clear(*queued_.back());
    }
    return *queued_.back();
  }
  bool empty() const { return queued_.empty(); }
  TranslatedStretch& front() { return *queued_.front(); }
  void pop_front() {
    spare_.push_back(std::move(queued_.front()));
    queued_.pop_front();
  }

 private:
  static void clear(TranslatedStretch& stretch) {
    stretch.create_text.clear();
    stretch.noncompatible_text.clear();
    stretch.latest_status.clear();
    stretch.has_status = false;
    stretch.lines = 0;
  }

  std::deque<std::unique_ptr<TranslatedStretch>> queued_;
  std::vector<std::unique_ptr<TranslatedStretch>> spare_;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TRANSLATED_AHEAD_H_
