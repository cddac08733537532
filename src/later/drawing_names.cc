// Names and texts of a later-release drawing.
#include "later/drawing_names.h"

#include "translation/name_rules.h"
#include "translation/text_encoding.h"

namespace travo {

// Translates a drawing's names and texts in place in their groups, under an encoding fixed at
// first use. Names go either through this object's own map, which may rename them and remember it
// for report_renamings, or, after look_up_in, through another object's map, which is only
// searched. Texts and tags need the encoding alone, so they work the same in both modes.
std::string_view name_kind_words(NameKind kind) {
  switch (kind) {
    case NameKind::layer: return "layer";
    case NameKind::linetype: return "linetype";
    case NameKind::text_style: return "text style";
    case NameKind::view: return "view";
    case NameKind::block: return "block";
  }
  return "name";
}

// Runs once: the map is built from the encoding, so header values set after this have no effect on
// either.
void DrawingNames::begin() {
  if (encoding_) return;
  encoding_ = drawing_encoding(acadver_, dwgcodepage_);
  map_.emplace(*encoding_);
}

// drawing.begin() has to come first, since the map and encoding are dereferenced here. With the
// encoding copied, this object's own begin() returns at once and builds no map. Only a pointer to
// the map is kept, so drawing must outlive the lookups.
void DrawingNames::look_up_in(DrawingNames& drawing) {
  drawing.begin();
  acadver_ = drawing.acadver_;
  dwgcodepage_ = drawing.dwgcodepage_;
  encoding_ = drawing.encoding_;
  shared_map_ = &*drawing.map_;
  missed_ = false;
}

std::string_view DrawingNames::mapped_name(NameKind kind, std::string_view name) {
  if (name.empty()) return name;
  if (shared_map_ != nullptr) {
    const std::string_view* mapped = shared_map_->find(kind, name);
    if (mapped != nullptr) return *mapped;
    missed_ = true;
    return name;
  }
  begin();
  return map_->map(kind, name);
}

void DrawingNames::map_name(NameKind kind, Group& group) {
  std::string_view name = mapped_name(kind, group.value());
  if (name != group.value()) group.value_to_change().assign(name);
}

void DrawingNames::translate_text(Group& group) {
  begin();
  travo::translate_text(group.value(), *encoding_, kMaxTextValue, code_points_, text_);
  // The swap leaves the old value in text_, whose storage the next call reuses; nothing may rely
  // on its content between calls.
  group.value_to_change().swap(text_);
}

void DrawingNames::clean_tag(Group& group) {
  begin();
  decode_text(group.value(), *encoding_, code_points_);
  clean_name(code_points_, text_);
  group.value_to_change().swap(text_);
}

void DrawingNames::report_renamings(LaterOutput& out) {
  if (!map_ || shared_map_ != nullptr) return;
  const std::vector<NameRenaming>& renamings = map_->renamings();
  // reported_ is a member, so a later call resumes after the last renaming written: after two
  // renamings, the next call starts at index 2.
  for (; reported_ < renamings.size(); ++reported_) {
    const NameRenaming& renaming = renamings[reported_];
    text_ = "renamed ";
    text_ += name_kind_words(renaming.kind);
    text_ += " '";
    text_ += renaming.original;
    text_ += "' to '";
    text_ += renaming.renamed;
    text_ += "'";
    out.divert(999, text_);
    if (counts_ != nullptr)
      counts_->note_renamed(name_kind_words(renaming.kind), renaming.original, renaming.renamed);
  }
}

}  // namespace travo
