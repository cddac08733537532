// The entities the walk makes of curves written straight in the form the
// translation gives them in the CREATE file, rather than as text it reads
// again.
#ifndef TRAVO_LATER_FINAL_FORM_H_
#define TRAVO_LATER_FINAL_FORM_H_

#include <cstddef>
#include <string_view>

#include "later/later_output.h"
#include "translation/final_entities.h"

namespace travo {

// Writes the groups of a 2D POLYLINE, its VERTEX and SEQEND entities, or
// of 3DLINEs, as the translation writes them when it reads them as
// produced text (translation/final_entities.h says when it does): CR LF
// line ends; a POLYLINE without its groups POLYLINE_DROP_CODES, VERTEX and
// SEQEND without HANDLE_Z_CODES and with Z_CODES as ELEVATION_CODES, a
// 3DLINE without HANDLE_CODES, none with a group 210 to 239.
class FinalForm {
 public:
  explicit FinalForm(FinalEntities& entities) : entities_(entities) {}

  // Starts an entry.
  void begin();
  // A group, as ProducedText::group takes it.
  void group(int code, std::string_view value);
  // A real, as LaterOutput::real writes it.
  void real(int code, double value);
  // A VERTEX, as LaterOutput::vertex takes it.
  void vertex(std::string_view layer, double x, double y, double elevation, double bulge);
  // A VERTEX whose values are texts, as LaterOutput::vertex_texts takes it.
  void vertex_texts(const VertexTexts& vertex);
  // Ends the entry: queues it and returns true when every group could be
  // written so; otherwise forgets it and returns false. Groups that the
  // translation would not pass as read (a value holding a line end or too
  // long for its line, a type other than those four or more than
  // FinalEntities::kMaxRuns runs of them, a polyline flag that the
  // translation converts, a group before the first entity name) cannot.
  bool end();

 private:
  // Counts an entity of `type` in the entry.
  void note_entity(int type);
  // The group's code as written, or -1 when it is left out.
  int written_code(int code) const;
  // Counts the group's lines; false when the group cannot be written so.
  bool note_group(int code);

  FinalEntities& entities_;
  std::size_t start_ = 0;
  FinalEntities::Entry entry_;
  int type_ = -1;
  bool failed_ = false;
};

// True when the translation reads `value` back as the same line: no line
// end in it, and short enough for one line.
bool reads_back_whole(std::string_view value);

}  // namespace travo

#endif  // TRAVO_LATER_FINAL_FORM_H_
