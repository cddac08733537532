// The names and texts of one later-release drawing as the CREATE file
// holds them: names mapped to names Release 9 can hold, texts in its code
// page, and the list of renamings for the non-compatible file.
#ifndef TRAVO_LATER_DRAWING_NAMES_H_
#define TRAVO_LATER_DRAWING_NAMES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "later/entity_record.h"
#include "later/later_output.h"
#include "translation/name_map.h"
#include "translation/text_decoding.h"
#include "translation/translation_counts.h"

namespace travo {

// The longest text value written: one line of the translation's reader.
constexpr std::size_t kMaxTextValue = 254;

class DrawingNames {
 public:
  // The header's $ACADVER and $DWGCODEPAGE values, which tell how the
  // drawing stores its text. They count only when given before the first
  // name or text is translated, as a drawing's header gives them.
  void set_acadver(std::string_view value) {
    acadver_.assign(value);
    if (counts_ != nullptr) counts_->note_input(value);
  }
  void set_dwgcodepage(std::string_view value) { dwgcodepage_.assign(value); }

  // How the drawing stores its text; fixed from the first call of this or
  // of the functions below on.
  const DrawingEncoding& encoding() {
    begin();
    return *encoding_;
  }

  // Replaces the value of `group`, a name of `kind`, by its name in the
  // CREATE file. An empty name stays empty.
  void map_name(NameKind kind, Group& group);
  // The name in the CREATE file of `name`, a name of `kind`, as map_name
  // gives it (noting a renaming or a missed name just as it does). The view
  // stays valid while these names are used, or as long as `name` where it
  // is `name` itself.
  std::string_view mapped_name(NameKind kind, std::string_view name);
  // Replaces the value of `group`, a text, by the same text in the CREATE
  // file's code page, at most kMaxTextValue bytes.
  void translate_text(Group& group);
  // Replaces the value of `group`, an attribute tag, by a name Release 9
  // can hold (no map: a tag names nothing elsewhere).
  void clean_tag(Group& group);

  // Diverts a 999 comment group for each renaming not reported yet:
  // "renamed layer 'Walls 1' to 'WALLS_1'", and notes it to the counts.
  void report_renamings(LaterOutput& out);

  // From now on, names are looked up in those that `drawing` has mapped so
  // far, which stay as they are while this is used: a thread that walks a
  // stretch of the drawing ahead shares them that way. A name `drawing`
  // has not met stays as it is and is counted as missed; nothing is
  // renamed, so nothing is reported. The encoding is `drawing`'s.
  void look_up_in(DrawingNames& drawing);
  // Names met, while looking them up in another's, that it had not mapped.
  bool missed() const { return missed_; }
  void clear_missed() { missed_ = false; }

  // Where the drawing's release and renamings are noted; `counts` must
  // outlive the names. Unset, they are ignored.
  void note_to(TranslationCounts& counts) { counts_ = &counts; }

 private:
  void begin();

  std::string acadver_, dwgcodepage_;
  std::optional<DrawingEncoding> encoding_;
  std::optional<NameMap> map_;
  const NameMap* shared_map_ = nullptr;  // look_up_in's, or nullptr
  bool missed_ = false;
  std::size_t reported_ = 0;
  TranslationCounts* counts_ = nullptr;
  // Working storage, kept from call to call.
  std::vector<char32_t> code_points_;
  std::string text_;
};

// The words that a renaming comment uses for a kind of name.
std::string_view name_kind_words(NameKind kind);

}  // namespace travo

#endif  // TRAVO_LATER_DRAWING_NAMES_H_
