// The text that the walk over a later-release drawing produces for the
// translation: Release 10 groups, and the groups taken out, marked.
#ifndef TRAVO_LATER_PRODUCED_TEXT_H_
#define TRAVO_LATER_PRODUCED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "later/later_output.h"

namespace travo {

// Holds the text of the units produced and not yet taken. Storage is kept
// from unit to unit.
class ProducedText : public LaterOutput {
 public:
  // A group as DXF text: the code right-justified in three columns, a
  // newline, the value, a newline.
  void group(int code, std::string_view value) override;
  // The same, its code line opened by kDivertedGroupMark: the reader of the
  // text writes the group to the non-compatible file.
  void divert(int code, std::string_view value) override;

  // True when every byte produced has been taken.
  bool drained() const { return taken_ == text_.size(); }
  // The bytes produced and not yet taken.
  std::string_view pending() const { return std::string_view(text_).substr(taken_); }
  // Forgets the bytes not yet taken.
  void discard() {
    text_.clear();
    taken_ = 0;
  }
  // Copies up to `room` bytes not yet taken to `out`; returns how many.
  std::size_t take(char* out, std::size_t room);

 private:
  std::string text_;
  std::size_t taken_ = 0;
};

}  // namespace travo

#endif  // TRAVO_LATER_PRODUCED_TEXT_H_
