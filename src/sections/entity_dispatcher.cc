// The entity dispatcher and its rule table.
#include "sections/entity_dispatcher.h"

#include "geometry/line_conversion.h"
#include "geometry/polyline_translation.h"
#include "sections/chunk_boundary.h"
#include "translation/entity_filter.h"
#include "translation/entity_output.h"
#include "translation/held_entity.h"
#include "translation/marker_scan.h"
#include "translation/tables.h"

namespace travo {
namespace {

// The generic filter's lists for each entity type it handles alone (no
// reject codes), with the codes they leave alone worked out once.
struct FilterRule {
  constexpr FilterRule(const CodeList& drop, const CodeList& renumber_from, const CodeList& renumber_to)
      : lists{&NO_CODES, &drop, &renumber_from, &renumber_to}, unlisted(lists) {}
  GroupLists lists;
  UnlistedCodes unlisted;
};

constexpr HandlerResult kKeep = HandlerResult::kWriteCompatible;
constexpr HandlerResult kReject = HandlerResult::kWriteNoncompatible;

constexpr FilterRule kHandleZToElevation = {HANDLE_Z_CODES, Z_CODES, ELEVATION_CODES};
constexpr FilterRule kHandleOnly = {HANDLE_CODES, NO_CODES, NO_CODES};

// Rules by entity index; LINE, POLYLINE and the end markers have handlers
// of their own.
const FilterRule* filter_rule(int index) {
  static constexpr FilterRule kPointRule = {HANDLE_CODES, Z_CODES, ELEVATION_CODES};
  static constexpr FilterRule kFaceRule = {FACE_DROP_CODES, NO_CODES, NO_CODES};
  static constexpr FilterRule kDimensionRule = {DIMENSION_DROP_CODES, NO_CODES, NO_CODES};
  switch (index) {
    case kPoint: return &kPointRule;
    case kCircle:
    case kArc:
    case kTrace:
    case kSolid:
    case kText:
    case kShape:
    case kBlock:
    case kInsert:
    case kAttdef:
    case kAttrib:
    case kVertex:
    case kSeqend: return &kHandleZToElevation;
    case k3dLine: return &kHandleOnly;
    case k3dFace: return &kFaceRule;
    case kDimension: return &kDimensionRule;
    default: return nullptr;
  }
}

HandlerResult apply_filter(Translation& t, const FilterRule& rule, HandlerResult keep) {
  return filter_entity(t, keep, rule.lists, rule.unlisted);
}

// apply_filter for an entity that the rule is to pass to the CREATE file:
// where it can only stay compatible, its text goes there as it is read,
// and *written is set once it is written.
HandlerResult apply_filter_into_create(Translation& t, const FilterRule& rule, HandlerResult keep,
                                       bool* written) {
  if (keep != kKeep || can_turn_noncompatible(t, *rule.lists.reject)) return apply_filter(t, rule, keep);
  *written = write_compatible_entity(t, rule.lists, rule.unlisted);
  return kKeep;
}

void write_result(Translation& t, HandlerResult result) {
  if (result == HandlerResult::kWriteNoncompatible) {
    if (t.options.noncompatible_enabled) write_buffer(t.noncompatible_file, t.noncompatible_buffer);
  } else if (result != HandlerResult::kWriteNothing) {
    write_buffer(t.create_file, t.compatible_buffer);
  }
}

EntityDestination destination_of(const Translation& t, HandlerResult result) {
  switch (result) {
    case HandlerResult::kWriteCompatible: return EntityDestination::kCreate;
    case HandlerResult::kWriteNothing: return EntityDestination::kConverted;
    case HandlerResult::kWriteNoncompatible: break;
  }
  return t.options.noncompatible_enabled ? EntityDestination::kNoncompatible : EntityDestination::kDropped;
}

// Notes an entity of a type the table does not hold, whose name is in
// value_line; it goes whole to the non-compatible file.
void note_unknown_entity(Translation& t) {
  t.counts->note_entity(value_text(t.value_line), destination_of(t, kReject));
}

bool at_stop_point(Translation& t, const EntityRun& run) {
  if (run.polyline_rejected) return false;
  bool due = t.reader.translate_file.offset() > run.stop_after ||
             (run.cancelled != nullptr && run.cancelled->load(std::memory_order_relaxed));
  return due && at_entity_start(t.code_line, t.reader.translate_file);
}

// Writes the text of the stretch translated ahead whose mark the value
// line holds, and reads on to the code line after the mark.
void write_translated_ahead(Translation& t) {
  TranslatedStretch& stretch = t.translated_ahead.front();
  t.create_file.write_encoded(stretch.create_text.data(), stretch.create_text.size());
  t.noncompatible_file.write_encoded(stretch.noncompatible_text.data(), stretch.noncompatible_text.size());
  if (stretch.has_status) t.status.show_status(stretch.latest_status);
  // The mark's two lines stand for the first two of the stretch's.
  t.reader.lines_read += stretch.lines;
  t.reader.lines_read -= 2;
  t.translated_ahead.pop_front();
  t.reader.read_code(t.code_line);
}

// Writes the entities the walk wrote in their final form whose mark the
// value line holds, as the translation of their produced text would have
// written them, and reads on to the code line after the mark.
void write_final_entities(Translation& t) {
  const FinalEntities::Entry& entry = t.final_entities.front();
  const std::string_view text = t.final_entities.front_text();
  t.create_file.write_encoded(text.data(), text.size());
  for (int i = 0; i < entry.run_count; ++i) {
    const FinalEntities::Run& run = entry.runs[i];
    t.status.show_status(final_entity_name_line(run.type));
    if (!t.counts->records()) continue;
    for (std::uint32_t n = 0; n < run.count; ++n) {
      t.counts->note_entity(DEFAULT_ENTITY_NAMES[run.type], EntityDestination::kCreate);
    }
  }
  // The mark's two lines stand for the first two of the entities'.
  t.reader.lines_read += entry.lines;
  t.reader.lines_read -= 2;
  t.final_entities.pop_front();
  t.reader.read_code(t.code_line);
}

}  // namespace

void write_section_end(Translation& t) {
  t.create_file.write(t.code_line);
  t.create_file.write(t.value_line);
}

void translate_entities(Translation& t) {
  EntityRun run;
  if (translate_entity_run(t, run) == EntityRunEnd::kSectionEnd) write_section_end(t);
}

void translate_block_body(Translation& t) {
  EntityRun run;
  run.in_block = true;
  translate_entity_run(t, run);
}

EntityRunEnd translate_entity_run(Translation& t, EntityRun& run) {
  bool& polyline_rejected = run.polyline_rejected;
  bool in_block = run.in_block;
  const bool records = t.counts->records();
  for (;;) {
    if (run.stop_after != UINT64_MAX && at_stop_point(t, run)) return EntityRunEnd::kStopPoint;
    HandlerResult result = HandlerResult::kWriteNothing;
    bool written = false;  // the entity's text is in the CREATE file already
    if (!begins_with(t.code_line, "  0")) scan_to_marker(t, "  0", false, false, -1);
    t.reader.read_string_value(t.value_line);
    // In a produced text, a mark stands for a stretch translated ahead, or,
    // with none queued, ends the stretch that a thread translates.
    if (is_translated_ahead_mark(t.value_line) && t.reader.translate_file.is_produced()) {
      if (t.translated_ahead.empty()) return EntityRunEnd::kStopPoint;
      write_translated_ahead(t);
      continue;
    }
    // A mark with no entry queued is never written by the walk; it is left
    // to the rules below as the name it is.
    if (is_final_entities_mark(t.value_line) && t.reader.translate_file.is_produced() &&
        !t.final_entities.empty()) {
      write_final_entities(t);
      continue;
    }
    t.status.show_status(t.value_line.view());
    int index = t.entity_names.find(t.value_line);
    if (index == kEndsec && !in_block) return EntityRunEnd::kSectionEnd;
    if (index == kEndsec || (index == kEndblk && in_block)) return EntityRunEnd::kBlockEnd;
    switch (index) {
      case kLine: result = translate_line(t, NO_CODES, HANDLE_Z_CODES); break;
      case kPolyline:
        result = translate_polyline(t, HandlerResult::kWriteCompatible, NO_CODES, POLYLINE_DROP_CODES,
                                    NO_CODES, NO_CODES);
        if (result == HandlerResult::kWriteNoncompatible) polyline_rejected = true;
        break;
      case kVertex:
      case kSeqend:
        result =
            apply_filter_into_create(t, kHandleZToElevation, polyline_rejected ? kReject : kKeep, &written);
        if (index == kSeqend) polyline_rejected = false;
        break;
      case kEndblk:  // outside a block: kept whole in the non-compatible file
      case -1:
        if (index < 0 && records) note_unknown_entity(t);
        result = apply_filter(t, kHandleOnly, kReject);
        break;
      default: result = apply_filter_into_create(t, *filter_rule(index), kKeep, &written); break;
    }
    if (!written) write_result(t, result);
    if (index >= 0 && records) {
      t.counts->note_entity(DEFAULT_ENTITY_NAMES[index], destination_of(t, result));
    }
  }
}

}  // namespace travo
