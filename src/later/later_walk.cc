// The walk over a later-release drawing.
#include "later/later_walk.h"

#include <algorithm>
#include <system_error>

#include "later/dimension_overrides.h"
#include "later/release_detection.h"
#include "later/stretch_start.h"
#include "stream/fatal_stop.h"
#include "stream/line.h"
#include "translation/name_rules.h"
#include "translation/tables.h"

namespace travo {
namespace {

// A stretch's walk reads through a buffer of its own, since many are under
// way, and for a short stretch a small one: each stretch's walk is made
// anew.
constexpr std::size_t kStretchReadBuffer = 64 * 1024;
constexpr std::size_t kLeastStretchReadBuffer = 4 * 1024;

std::size_t read_buffer_for(const EntityStretch& stretch) {
  std::uint64_t from = stretch.exact ? stretch.start : stretch.hint;
  std::uint64_t length = stretch.stop_after > from ? stretch.stop_after - from : 0;
  return static_cast<std::size_t>(
      std::clamp<std::uint64_t>(2 * length, kLeastStretchReadBuffer, kStretchReadBuffer));
}

// The longest stretch the walk goes on alone after one that failed, before
// it hands out stretches again.
constexpr std::uint64_t kLongestAlone = 16 * 1024 * 1024;

bool is_group(const Group& group, int code, std::string_view prefix) {
  return group.code == code && begins_with(group.value(), prefix);
}

// The text of an entity may open a stretch when it begins with a group of
// the drawing: the translation then reads it, after the text of the
// stretch before, just as it would read it after that stretch's last
// entity. A group taken out would reach the non-compatible file in
// another order.
bool opens_with_own_group(std::string_view text) { return !text.empty() && text[0] != kDivertedGroupMark; }

}  // namespace

LaterWalk::LaterWalk(InputSource& file, BinaryLayout binary_layout, TranslationCounts& counts,
                     double chord_tolerance, bool read_ahead, const LaterEntityThreads* entity_threads,
                     TranslatedAhead* translated)
    : groups_(file_), counts_(counts) {
  names_.note_to(counts);
  file_.take_over(file);
  conversions_.chord_tolerance = chord_tolerance;
  if (binary_layout != BinaryLayout::kUnknown) groups_.read_binary(binary_layout);
  if (entity_threads != nullptr && entity_threads->threads > 0 && translated != nullptr && !read_ahead &&
      file_.is_positional()) {
    entity_threads_ = *entity_threads;
    shares_entities_ = true;
    translated_ = translated;
  }
  // Where the system gives no thread, the walk reads its groups itself.
  if (read_ahead) {
    try {
      ahead_ = std::make_unique<GroupsAhead>(groups_);
    } catch (const std::system_error&) {
    }
  }
}

LaterWalk::LaterWalk(const LaterDrawingShare& share, EntityStretch& stretch,
                     const std::atomic<bool>& cancelled, TranslationCounts& counts)
    : groups_(file_), counts_(counts), stretch_(&stretch), cancelled_(&cancelled), shared_(&share) {
  names_.look_up_in(*share.names);
  context_.release = share.release;
  conversions_.chord_tolerance = share.chord_tolerance;
  place_ = Place::kEntities;
  if (share.layout != BinaryLayout::kUnknown) groups_.read_binary(share.layout);
  start_stretch();
}

// Opens the stretch's view of the file at its start, found first when it
// was only guessed.
void LaterWalk::start_stretch() {
  EntityStretch& stretch = *stretch_;
  file_.open_view(*shared_->file, stretch.exact ? stretch.start : stretch.hint, read_buffer_for(stretch));
  file_.set_text_mode(shared_->layout == BinaryLayout::kUnknown);
  if (stretch.exact) return;
  std::uint64_t limit = stretch.hint + std::min(stretch.search_length, UINT64_MAX - stretch.hint);
  if (!find_stretch_start(file_, shared_->layout, stretch.hint, limit, stretch.start)) {
    end_stretch(StretchEnd::kNoStart, 0, 0);
  }
}

std::size_t LaterWalk::produce(char* out, std::size_t room) {
  while (out_.drained() && place_ != Place::kEnded) step();
  return out_.take(out, room);
}

Group& LaterWalk::next_group() {
  if (!next_read_) {
    if (ahead_ != nullptr) {
      ahead_->read(next_);
    } else {
      next_offset_ = file_.offset();
      next_lines_ = groups_.lines_read();
      groups_.read(next_);
    }
    next_read_ = true;
  }
  return next_;
}

void LaterWalk::take_group(EntityRecord& unit) {
  next_group();
  unit.add_taken(next_);
  next_read_ = false;
}

void LaterWalk::read_unit(bool header) {
  unit_.clear();
  take_group(unit_);
  for (;;) {
    const Group& group = next_group();
    if (group.code == 0 || (header && group.code == 9)) return;
    take_group(unit_);
  }
}

void LaterWalk::pass_group() {
  const Group& group = next_group();
  out_.group(group.code, group.value());
  next_read_ = false;
}

void LaterWalk::step() {
  switch (place_) {
    case Place::kOutside: step_outside(); break;
    case Place::kHeader: step_header(); break;
    case Place::kTables: step_tables(); break;
    case Place::kBlocks: step_blocks(); break;
    case Place::kEntities: step_entities(); break;
    case Place::kOtherSection:
      if (is_group(next_group(), 0, "ENDSEC")) place_ = Place::kOutside;
      pass_group();
      break;
    case Place::kEnded: break;
  }
}

// Between sections every group goes on as it is: the translation's own
// walk finds the sections and keeps what stands between them out of the
// CREATE file.
void LaterWalk::step_outside() {
  const Group& group = next_group();
  if (is_group(group, 0, "EOF")) {
    place_ = Place::kEnded;
  } else if (is_group(group, 0, "SECTION")) {
    section_name_due_ = true;
  } else if (section_name_due_ && group.code == 2) {
    section_name_due_ = false;
    enter_section(group);
  }
  pass_group();
}

void LaterWalk::enter_section(const Group& name) {
  static constexpr Place kPlaces[] = {Place::kHeader, Place::kTables, Place::kBlocks, Place::kEntities};
  int index = find_name(4, name.value(), SECTION_NAMES.data());
  place_ = index < 0 ? Place::kOtherSection : kPlaces[index];
  in_table_ = diverting_table_ = in_block_ = diverting_block_ = diverting_sequence_ = false;
  sequence_open_ = false;
  context_.in_block = false;
  if (place_ == Place::kEntities && shares_entities_) prepare_stretches();
}

void LaterWalk::step_header() {
  const Group& group = next_group();
  if (group.code != 9) {
    if (is_group(group, 0, "ENDSEC")) place_ = Place::kOutside;
    pass_group();
    return;
  }
  read_unit(true);
  if (clean_header_variable(unit_, cleaned_, names_)) {
    names_.report_renamings(out_);
    out_.entity(cleaned_);
  } else {
    out_.divert_entity(unit_);
    counts_.note_removed_header_variable(unit_.name());
  }
  if (unit_.name() == "$ACADVER") context_.release = acadver_release(unit_.size() > 1 ? unit_[1].value() : "");
  read_dimension_variable(unit_, dimensions_);
}

void LaterWalk::step_tables() {
  const Group& group = next_group();
  if (group.code != 0) {
    pass_group();
    return;
  }
  if (begins_with(group.value(), "ENDSEC")) {
    place_ = Place::kOutside;
    pass_group();
    return;
  }
  read_unit(false);
  std::string_view type = unit_.name();
  if (begins_with(type, "ENDTAB")) {
    if (diverting_table_) {
      out_.divert_entity(unit_);
    } else {
      out_.group(0, unit_.name());
    }
    in_table_ = diverting_table_ = false;
  } else if (begins_with(type, "TABLE")) {
    const Group* name = unit_.find(2);
    table_ = name != nullptr ? table_kind(name->value()) : TableKind::kOther;
    in_table_ = true;
    diverting_table_ = table_ == TableKind::kOther;
    if (diverting_table_) {
      out_.divert_entity(unit_);
      counts_.note_removed_table(name != nullptr ? std::string_view(name->value()) : std::string_view());
    } else {
      clean_table_head(unit_, cleaned_);
      out_.entity(cleaned_);
    }
  } else {
    table_entry();
  }
}

void LaterWalk::table_entry() {
  if (diverting_table_ ||
      !clean_table_entry(in_table_ ? table_ : TableKind::kOther, unit_, cleaned_, names_)) {
    out_.divert_entity(unit_);
    return;
  }
  names_.report_renamings(out_);
  out_.entity(cleaned_);
  if (table_ == TableKind::kStyle && in_table_) {
    const Group* name = cleaned_.find(2);
    if (name != nullptr) styles_.add(name->value(), cleaned_.real(41, 1.0));
  }
}

void LaterWalk::step_blocks() {
  const Group& group = next_group();
  if (group.code != 0) {
    pass_group();
    return;
  }
  if (begins_with(group.value(), "ENDSEC")) {
    if (in_block_) end_entity_run();
    place_ = Place::kOutside;
    pass_group();
    return;
  }
  read_unit(false);
  std::string_view type = unit_.name();
  if (begins_with(type, "ENDBLK")) {
    block_end();
  } else if (begins_with(type, "BLOCK")) {
    block_start();
  } else if (diverting_block_) {
    divert_unit();
  } else if (in_block_) {
    entity();
  } else {
    out_.entity(unit_);  // between blocks: the translation moves it out whole
  }
}

// The blocks that hold a layout, model space or paper space, are taken out
// whole: their entities are those of the ENTITIES section, or of paper
// space.
void LaterWalk::block_start() {
  if (in_block_) end_entity_run();
  const Group* name = unit_.find(2);
  diverting_block_ = name != nullptr && is_layout_block_name(name->value());
  in_block_ = !diverting_block_;
  context_.in_block = in_block_;
  diverting_sequence_ = false;
  if (diverting_block_) {
    divert_unit();
    return;
  }
  clean_block_marker(unit_, cleaned_, names_);
  if (const Group* block = cleaned_.find(2)) blocks_.add(block->value());
  names_.report_renamings(out_);
  out_.entity(cleaned_);
}

void LaterWalk::block_end() {
  if (diverting_block_) {
    divert_unit();
  } else {
    if (in_block_) end_entity_run();
    clean_block_marker(unit_, cleaned_, names_);
    names_.report_renamings(out_);
    out_.entity(cleaned_);
  }
  in_block_ = diverting_block_ = false;
  context_.in_block = false;
}

void LaterWalk::step_entities() {
  if (stretches_running_) {
    take_stretch();
    return;
  }
  const Group& group = next_group();
  if (group.code != 0) {
    pass_group();
    return;
  }
  bool section_end = begins_with(group.value(), "ENDSEC");
  if (stretch_ != nullptr && stretch_ends_here(section_end)) return;
  if (!section_end && stretches_may_start()) {
    start_stretches();
    return;
  }
  if (section_end) {
    end_entity_run();
    place_ = Place::kOutside;
    pass_group();
    return;
  }
  read_unit(false);
  note_sequence(unit_.name());
  entity();
  if (stretch_ != nullptr && !stretch_started_) {
    stretch_started_ = true;
    if (!opens_with_own_group(out_.pending())) {
      out_.discard();
      end_stretch(StretchEnd::kNoStart, 0, 0);
    }
  }
}

void LaterWalk::note_sequence(std::string_view type) {
  if (type == "POLYLINE" || (type == "INSERT" && unit_.integer(66, 0) == 1)) {
    sequence_open_ = true;
  } else if (type == "SEQEND") {
    sequence_open_ = false;
  }
}

// The threads start with the first entity of a section long enough; until
// then the walk has read the drawing on the run's thread alone.
void LaterWalk::prepare_stretches() {
  std::uint64_t size = file_.size(), at = file_.offset();
  if (chain_ == nullptr && (size < at || size - at < entity_threads_.least_bytes)) return;
  share_.file = &file_;
  share_.layout = groups_.layout();
  share_.release = context_.release;
  share_.chord_tolerance = conversions_.chord_tolerance;
  share_.names = &names_;
  share_.styles = &styles_;
  share_.dimensions = &dimensions_;
  share_.blocks = &blocks_;
  alone_until_ = 0;
  alone_bytes_ = entity_threads_.chunk_bytes;
  if (chain_ != nullptr) return;
  chain_ = std::make_unique<StretchChain>(entity_threads_, share_, size);
  if (!chain_->has_threads()) {
    chain_.reset();
    shares_entities_ = false;
  }
}

void LaterWalk::start_stretches() {
  names_.encoding();  // the name map exists before the threads look names up
  // A renaming made in the last entity walked here (a block name that a
  // conversion mapped) is reported before the next entity, as without
  // threads: the stretches report none.
  names_.report_renamings(out_);
  chain_->begin(next_offset_);
  chain_start_ = next_offset_;
  chain_lines_ = next_lines_;
  stretches_running_ = true;
  take_stretch();
}

// Takes the next stretch's text, marking its place in the produced text;
// where the threads stop, the walk reads on from where the text taken
// ends.
void LaterWalk::take_stretch() {
  StretchChain::Step step = chain_->take_next(*translated_);
  if (step != StretchChain::Step::kAlone) out_.group(0, std::string_view(&kTranslatedAheadMark, 1));
  if (step == StretchChain::Step::kTaken) return;
  stretches_running_ = false;
  std::uint64_t resume = chain_->expected();
  if (step == StretchChain::Step::kAlone) {
    // Doubled each time no stretch could be taken in between, so that a
    // drawing where stretches keep failing costs few restarts.
    std::uint64_t least = entity_threads_.chunk_bytes;
    alone_bytes_ = resume == chain_start_ ? std::min(2 * alone_bytes_, kLongestAlone) : least;
    alone_until_ = resume + alone_bytes_;
  }
  move_to(resume, chain_lines_ + chain_->lines_taken());
}

void LaterWalk::move_to(std::uint64_t offset, std::uint64_t lines) {
  if (!file_.seek(offset)) fatal_error(true, "Cannot read TRANSLATE file");
  next_read_ = false;
  groups_.set_lines_read(lines);
}

// A stretch's walk ends at the section's closing group, or at the first
// entity past its stop (or once cancelled) that stands outside any
// sequence and whose text may open a stretch, with no name the whole walk
// has not met: that entity is walked, to see its text, and left to the
// next stretch.
bool LaterWalk::stretch_ends_here(bool section_end) {
  if (section_end) {
    end_stretch(idle() ? StretchEnd::kSectionEnd : StretchEnd::kFailed, next_offset_, next_lines_);
    return true;
  }
  if (!stretch_started_ || !idle()) return false;
  if (cancelled_->load(std::memory_order_relaxed)) {
    end_stretch(StretchEnd::kFailed, 0, 0);
    return true;
  }
  if (next_offset_ <= stretch_->stop_after) return false;
  if (names_.missed()) {  // the stretch is the whole walk's to walk again
    end_stretch(StretchEnd::kFailed, 0, 0);
    return true;
  }
  std::uint64_t at = next_offset_, lines = next_lines_;
  read_unit(false);
  note_sequence(unit_.name());
  entity();
  // A name the entity met first would be renamed, and the renaming's
  // comment would open its text, where the whole walk walks it.
  if (opens_with_own_group(out_.pending()) && !names_.missed()) {
    out_.discard();
    end_stretch(StretchEnd::kStopped, at, lines);
  }
  return true;
}

// The translation reading the text ends its run of entities at the mark
// written here, before it shows a status for it.
void LaterWalk::end_stretch(StretchEnd end, std::uint64_t offset, std::uint64_t lines) {
  if ((end == StretchEnd::kStopped || end == StretchEnd::kSectionEnd) && names_.missed()) {
    end = StretchEnd::kFailed;
  }
  stretch_end_ = end;
  stretch_->end = offset;
  stretch_->input_lines = lines;
  out_.group(0, std::string_view(&kTranslatedAheadMark, 1));
  place_ = Place::kEnded;
}

void LaterWalk::entity() {
  std::string_view type = unit_.name();
  if (diverting_sequence_) {
    divert_unit();
    if (type == "SEQEND") diverting_sequence_ = false;
    return;
  }
  if (is_out_of_picture(unit_)) {
    divert_unit();
    diverting_sequence_ = type == "POLYLINE" || (type == "INSERT" && unit_.integer(66, 0) == 1);
    return;
  }
  bool release9_type = is_release9_entity(type);
  if (release9_type) {
    clean_release9_entity(unit_, cleaned_, names_);
  } else {
    map_entity_names(unit_, names_);  // unit_ is then the entity both as read and mapped
  }
  names_.report_renamings(out_);
  convert_or_write(release9_type ? cleaned_ : unit_, release9_type);
}

void LaterWalk::convert_or_write(const EntityRecord& entity, bool release9_type) {
  context_.as_read = &unit_;
  context_.encoding = &names_.encoding();
  context_.styles = shared_ != nullptr ? shared_->styles : &styles_;
  context_.dimensions = shared_ != nullptr ? shared_->dimensions : &dimensions_;
  context_.names = &names_;
  context_.blocks = shared_ != nullptr ? shared_->blocks : &blocks_;
  if (counts_.records() ? convert_counted(entity)
                        : convert_later_entity(entity, context_, conversions_, out_)) {
    return;
  }
  if (release9_type) {
    out_.entity(entity);
  } else {
    divert_unit();
  }
}

// An entity written again as one entity of its own type is left to the
// translation, which notes it as it reaches the CREATE file.
bool LaterWalk::convert_counted(const EntityRecord& entity) {
  written_.clear();
  if (!convert_later_entity(entity, context_, conversions_, written_)) return false;
  std::string_view type = unit_.name();
  if (written_.diverted() && !written_.wrote()) {
    counts_.note_walk_entity(type, EntityDestination::kNoncompatible);
    return true;
  }
  const auto* first = written_.begin();
  if (written_.end() - first == 1 && first->second == 1 && first->first == entity.name()) return true;
  for (const auto& [to_type, count] : written_) counts_.note_walk_converted(type, to_type, count);
  counts_.note_walk_entity(type, EntityDestination::kConverted);
  return true;
}

void LaterWalk::divert_unit() {
  out_.divert_entity(unit_);
  counts_.note_walk_entity(unit_.name(), EntityDestination::kNoncompatible);
}

void LaterWalk::end_entity_run() {
  context_.as_read = nullptr;
  end_later_entities(context_, conversions_, out_);
  diverting_sequence_ = false;
}

}  // namespace travo
