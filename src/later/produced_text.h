// The text that the walk over a later-release drawing produces for the
// translation: Release 10 groups, and the groups taken out, marked.
#ifndef TRAVO_LATER_PRODUCED_TEXT_H_
#define TRAVO_LATER_PRODUCED_TEXT_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "later/final_form.h"
#include "later/later_output.h"
#include "translation/final_entities.h"

namespace travo {

// Holds the text of the units produced and not yet taken. Storage is kept
// from unit to unit; it grows by doubling to hold the largest unit.
class ProducedText : public LaterOutput {
 public:
  // A group as DXF text: the code right-justified in three columns, a
  // newline, the value, a newline.
  void group(int code, std::string_view value) override;
  // The same, its code line opened by kDivertedGroupMark: the reader of the
  // text writes the group to the non-compatible file.
  void divert(int code, std::string_view value) override;
  // The same text as LaterOutput's; in final form, not made at all where
  // the group is left out.
  void real(int code, double value) override;
  // The same text as LaterOutput's, made in one piece.
  void vertex(std::string_view layer, double x, double y, double elevation, double bulge) override;

  // The same groups; in final form, written in one piece.
  void vertex_texts(const VertexTexts& vertex) override;

  // From now on entities may be written in their final form to
  // `entities`, which must outlive this, each entry marked in the text by
  // an entity named kFinalEntitiesMark; nullptr (the default): never.
  void write_final_to(FinalEntities* entities);
  // True when a sink is set and no polyline is open (whose vertices the
  // translation would take for the open one's).
  bool begin_final() override;
  // Writes the mark of the entry when it was written in final form.
  bool end_final() override;

  // True from a POLYLINE written until the SEQEND written after it: the
  // translation that reads the text is then within the polyline, whatever
  // section or block it has come to.
  bool polyline_open() const { return polyline_open_; }

  // True when every byte produced has been taken.
  bool drained() const { return taken_ == size_; }
  // The bytes produced and not yet taken.
  std::string_view pending() const { return std::string_view(text_.get() + taken_, size_ - taken_); }
  // Forgets the bytes not yet taken, and the final entries they mark.
  void discard();
  // Copies up to `room` bytes not yet taken to `out`; returns how many.
  std::size_t take(char* out, std::size_t room);

 private:
  // Room for `count` more bytes after the text, at the place returned;
  // starts the text afresh when every byte has been taken.
  char* reserve(std::size_t count);
  // Writes the group at `at`, which reserve gave for it, and keeps it.
  void write_group(char* at, int code, std::string_view value);

  std::unique_ptr<char[]> text_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::size_t taken_ = 0;
  bool polyline_open_ = false;

  FinalEntities* final_entities_ = nullptr;
  std::unique_ptr<FinalForm> final_form_;
  bool in_final_ = false;
  // Final entries marked in the bytes not yet taken.
  std::size_t final_marks_pending_ = 0;
};

}  // namespace travo

#endif  // TRAVO_LATER_PRODUCED_TEXT_H_
