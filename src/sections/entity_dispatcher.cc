// The entity dispatcher and its rule table.
#include "sections/entity_dispatcher.h"

#include <cstring>

#include "geometry/line_conversion.h"
#include "geometry/polyline_translation.h"
#include "run/console.h"
#include "translation/options.h"
#include "sections/entity_chunk.h"
#include "translation/entity_filter.h"
#include "sections/parallel_entities.h"
#include "stream/group_reader.h"
#include "translation/entity_output.h"
#include "translation/tables.h"

namespace travo {
namespace {

// The generic filter's lists for each entity type it handles alone.
struct FilterRule {
  const CodeList* drop;
  const CodeList* renumber_from;
  const CodeList* renumber_to;
};

constexpr FilterRule kHandleZToElevation = {&HANDLE_Z_CODES, &Z_CODES, &ELEVATION_CODES};
constexpr FilterRule kHandleOnly = {&HANDLE_CODES, &NO_CODES, &NO_CODES};

// Rules by entity index; LINE, POLYLINE and the end markers have handlers
// of their own.
const FilterRule* filter_rule(int index) {
  static constexpr FilterRule kPointRule = {&HANDLE_CODES, &Z_CODES, &ELEVATION_CODES};
  static constexpr FilterRule kFaceRule = {&FACE_DROP_CODES, &NO_CODES, &NO_CODES};
  static constexpr FilterRule kDimensionRule = {&DIMENSION_DROP_CODES, &NO_CODES, &NO_CODES};
  switch (index) {
    case kPoint: return &kPointRule;
    case kCircle: case kArc: case kTrace: case kSolid: case kText: case kShape:
    case kBlock: case kInsert: case kAttdef: case kAttrib: case kVertex: case kSeqend:
      return &kHandleZToElevation;
    case k3dLine: return &kHandleOnly;
    case k3dFace: return &kFaceRule;
    case kDimension: return &kDimensionRule;
    default: return nullptr;
  }
}

int apply_filter(const FilterRule& rule, int keep) {
  return filter_entity(keep, NO_CODES, *rule.drop, *rule.renumber_from, *rule.renumber_to);
}

void write_result(int result) {
  if (result == kWriteNoncompatible) {
    if (options.noncompatible_enabled) write_buffer(noncompatible_file, noncompatible_buffer);
  } else if (result != kWriteNothing) {
    write_buffer(create_file, compatible_buffer);
  }
}

bool at_stop_point(const EntityRun& run) {
  if (run.polyline_rejected || !code_line_is_group_zero()) return false;
  bool due = reader.translate_file.offset() > run.stop_after ||
             (run.cancelled != nullptr && run.cancelled->load(std::memory_order_relaxed));
  return due && !polyline_part_follows(reader.translate_file);
}

}  // namespace

bool code_line_is_group_zero() {
  return code_line.length == 4 && std::memcmp(code_line.text, "  0\n", 4) == 0;
}

void write_section_end() {
  create_file.write(code_line);
  create_file.write(value_line);
}

void translate_entities(bool in_block) {
  EntityRun run;
  run.in_block = in_block;
  if (!in_block) {
    read_code(code_line);
    if (translate_entities_in_parallel()) return;
  }
  if (translate_entity_run(run) == EntityRunEnd::kSectionEnd) write_section_end();
}

EntityRunEnd translate_entity_run(EntityRun& run) {
  bool& polyline_rejected = run.polyline_rejected;
  bool in_block = run.in_block;
  for (;;) {
    if (run.stop_after != UINT64_MAX && at_stop_point(run)) return EntityRunEnd::kStopPoint;
    int result = kWriteNothing;
    scan_to_marker("  0", false, false, -1);
    read_string_value(value_line);
    show_status(value_line.view());
    int index = find_name(kEntityNameCount, value_line, ENTITY_NAMES.data());
    if (index == kEndsec && !in_block) return EntityRunEnd::kSectionEnd;
    if (index == kEndsec || (index == kEndblk && in_block)) return EntityRunEnd::kBlockEnd;
    switch (index) {
      case kLine:
        result = translate_line(NO_CODES, HANDLE_Z_CODES);
        break;
      case kPolyline:
        result = translate_polyline(1, NO_CODES, POLYLINE_DROP_CODES, NO_CODES, NO_CODES);
        if (result == kWriteNoncompatible) polyline_rejected = true;
        break;
      case kVertex:
      case kSeqend:
        result = apply_filter(kHandleZToElevation, polyline_rejected ? 0 : 1);
        if (index == kSeqend) polyline_rejected = false;
        break;
      case kEndblk:  // outside a block: kept whole in the non-compatible file
      case -1:
        result = apply_filter(kHandleOnly, 0);
        break;
      default:
        result = apply_filter(*filter_rule(index), 1);
        break;
    }
    write_result(result);
  }
}

}  // namespace travo
