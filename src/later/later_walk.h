// The walk over a drawing of a later release, unit by unit, that produces
// the Release 10 drawing it holds as ASCII text for the translation.
#ifndef TRAVO_LATER_LATER_WALK_H_
#define TRAVO_LATER_LATER_WALK_H_

#include <cstddef>
#include <memory>

#include "later/block_names.h"
#include "later/conversion_settings.h"
#include "later/drawing_groups.h"
#include "later/drawing_names.h"
#include "later/entity_conversions.h"
#include "later/entity_record.h"
#include "later/groups_ahead.h"
#include "later/produced_text.h"
#include "later/text_styles.h"
#include "later/unit_rules.h"
#include "later/written_entities.h"
#include "stream/byte_producer.h"
#include "stream/input_source.h"

namespace travo {

class LaterWalk : public ByteProducer {
 public:
  // Takes over `file`, positioned at the drawing's first group, and reads
  // it from there: as ASCII, or, when `binary_layout` is not kUnknown, as
  // binary groups of that layout. The drawing's release and renamings, and
  // what the walk takes out and converts itself, are noted to `counts`,
  // which must outlive the walk. `chord_tolerance` is
  // the run's chord tolerance for the curves that the conversions redraw
  // (0: the default). With `read_ahead` the groups are read on a thread of
  // their own, ahead of the walk; only for a file that never keeps a reader
  // waiting (not a pipe).
  LaterWalk(InputSource& file, BinaryLayout binary_layout, TranslationCounts& counts,
            double chord_tolerance = 0, bool read_ahead = false);
  LaterWalk(const LaterWalk&) = delete;
  LaterWalk& operator=(const LaterWalk&) = delete;

  // The produced text: sections, tables and entities in the order of the
  // drawing, each unit in its Release 10 form or marked as taken out, up to
  // and including the EOF group.
  std::size_t produce(char* out, std::size_t room) override;
  int source_fd() const override { return file_.fd(); }

 private:
  enum class Place { kOutside, kHeader, kTables, kBlocks, kEntities, kOtherSection, kEnded };

  // Walks on by at least one group of the drawing.
  void step();
  void step_outside();
  void step_header();
  void step_tables();
  void step_blocks();
  void step_entities();
  void enter_section(const Group& name);

  // The group read ahead, read when none is.
  Group& next_group();
  // Moves the group read ahead into `unit`, as its first group when
  // `unit` is empty.
  void take_group(EntityRecord& unit);
  // Reads a unit into unit_: the group read ahead and every group up to
  // the next group 0 (in the HEADER section, also group 9).
  void read_unit(bool header);
  // Writes the group read ahead as it is.
  void pass_group();

  void table_entry();
  void block_start();
  void block_end();
  void entity();
  void convert_or_write(const EntityRecord& entity, bool release9_type);
  // Offers the entity to the conversions through written_, and notes what
  // they made of it.
  bool convert_counted(const EntityRecord& entity);
  // Moves the unit as read whole to the non-compatible file.
  void divert_unit();
  void end_entity_run();

  InputSource file_;
  DrawingGroups groups_;
  std::unique_ptr<GroupsAhead> ahead_;  // reads groups_ when set
  Group next_;
  bool next_read_ = false;
  bool section_name_due_ = false;
  Place place_ = Place::kOutside;

  EntityRecord unit_;     // the unit as read
  EntityRecord cleaned_;  // its Release 10 form
  ProducedText out_;
  DrawingNames names_;
  TextStyleWidths styles_;
  DimensionVariables dimensions_;
  BlockNames blocks_;

  TableKind table_ = TableKind::kOther;
  bool in_table_ = false;
  bool diverting_table_ = false;
  bool in_block_ = false;
  bool diverting_block_ = false;
  // An entity taken out was followed by its vertices or attributes, which
  // go with it up to their SEQEND.
  bool diverting_sequence_ = false;

  LaterEntityContext context_;
  LaterEntityState conversions_;

  TranslationCounts& counts_;
  WrittenEntities written_{out_};
};

}  // namespace travo

#endif  // TRAVO_LATER_LATER_WALK_H_
