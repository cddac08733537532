// Where the later-release layer puts the Release 10 form of what it reads:
// groups for the drawing, and groups taken out for the non-compatible file.
#ifndef TRAVO_LATER_LATER_OUTPUT_H_
#define TRAVO_LATER_LATER_OUTPUT_H_

#include <string>
#include <string_view>

#include "later/entity_record.h"

namespace travo {

// The groups of a VERTEX of a 2D polyline, their values as texts: 0
// VERTEX, 8 `layer`, 10 `x`, 20 `y`, then 30, 40, 41 and 42 for those
// present, in that order. `x`, `y`, `elevation` and `bulge` are texts of
// reals as LaterOutput::real writes them or as is_shortest_real_text
// passes them (later/real_text.h): digits, signs, a point, an exponent, a
// few dozen characters at most. The layer and the widths may be any text.
struct VertexTexts {
  std::string_view layer, x, y, elevation, start_width, end_width, bulge;
  bool has_elevation = false;
  bool has_start_width = false;
  bool has_end_width = false;
  bool has_bulge = false;
};

class LaterOutput {
 public:
  virtual ~LaterOutput() = default;

  // A group of the Release 10 drawing; `value` holds no line end.
  virtual void group(int code, std::string_view value) = 0;
  // A group taken out of the drawing: it reaches the non-compatible file as
  // it was read, at the place where it stood.
  virtual void divert(int code, std::string_view value) = 0;

  // A real written so that it reads back as the same double.
  virtual void real(int code, double value);
  // The VERTEX of a 2D polyline on `layer` at `x`, `y`: the groups 0, 8, 10
  // and 20, then 30 and 42 for `elevation` and `bulge` where they are not
  // 0, each written as group() and real() write it.
  virtual void vertex(std::string_view layer, double x, double y, double elevation, double bulge);
  // The groups of `vertex`, each written as group() writes it.
  virtual void vertex_texts(const VertexTexts& vertex);
  void integer(int code, long value);

  // Entities written from begin_final to end_final may reach the CREATE
  // file in their final form, without the translation reading them again
  // (later/final_form.h: 2D POLYLINE, VERTEX, SEQEND and 3DLINE only).
  // begin_final returns true when they go so from here; end_final then
  // returns true when they went so, or false when they could not, and
  // nothing of them was kept: the caller writes them again, in the same
  // order. Without begin_final returning true, end_final is not called.
  virtual bool begin_final() { return false; }
  virtual bool end_final() { return false; }
  // Every group of `record`, in order.
  void entity(const EntityRecord& record);
  // Every group of `record` as read (EntityRecord::as_read_value), in
  // order, diverted.
  void divert_entity(const EntityRecord& record);
};

// Collects the groups as DXF text ("%3d\n" code lines, value lines), and
// the diverted groups as a text of their own; for tests.
class TextLaterOutput : public LaterOutput {
 public:
  void group(int code, std::string_view value) override;
  void divert(int code, std::string_view value) override;

  std::string drawing;
  std::string diverted;
};

// Appends one group as DXF text to `out`: the code right-justified in three
// columns, a newline, the value, a newline.
void append_group_text(std::string& out, int code, std::string_view value);

}  // namespace travo

#endif  // TRAVO_LATER_LATER_OUTPUT_H_
