// The walk over a drawing of a later release, unit by unit, that produces
// the Release 10 drawing it holds as ASCII text for the translation.
#ifndef TRAVO_LATER_LATER_WALK_H_
#define TRAVO_LATER_LATER_WALK_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "later/block_names.h"
#include "later/conversion_settings.h"
#include "later/drawing_groups.h"
#include "later/drawing_names.h"
#include "later/entity_conversions.h"
#include "later/entity_record.h"
#include "later/entity_stretch.h"
#include "later/groups_ahead.h"
#include "later/produced_text.h"
#include "later/stretch_chain.h"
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
  //
  // With `entity_threads` (threads > 0; the file can be positioned, and
  // read_ahead is false), an ENTITIES section long enough is shared out
  // among threads that walk and translate stretches of it ahead
  // (StretchChain): the text of each stretch taken is added to
  // `translated`, which must outlive the walk, and the produced text holds
  // an entity named kTranslatedAheadMark in its place.
  LaterWalk(InputSource& file, BinaryLayout binary_layout, TranslationCounts& counts,
            double chord_tolerance = 0, bool read_ahead = false,
            const LaterEntityThreads* entity_threads = nullptr, TranslatedAhead* translated = nullptr);
  // A walk over one stretch of the ENTITIES section of the drawing that
  // `share` describes, for a thread that translates it ahead: it produces
  // the Release 10 text of the stretch's entities, then an entity named
  // kTranslatedAheadMark where the stretch ends (or once `cancelled` is
  // set), which ends the translation's run of entities. Every argument
  // must outlive the walk.
  LaterWalk(const LaterDrawingShare& share, EntityStretch& stretch, const std::atomic<bool>& cancelled,
            TranslationCounts& counts);
  LaterWalk(const LaterWalk&) = delete;
  LaterWalk& operator=(const LaterWalk&) = delete;

  // The produced text: sections, tables and entities in the order of the
  // drawing, each unit in its Release 10 form or marked as taken out, up to
  // and including the EOF group.
  std::size_t produce(char* out, std::size_t room) override;
  int source_fd() const override { return file_.fd(); }

  // From now on the polylines and 3DLINEs that stand for curves go to
  // `entities` in their final form where they can (ProducedText), each
  // entry marked in the produced text; for a translation that
  // final_entities_allowed and that reads the text on the same thread.
  // `entities` must outlive the walk; nullptr: never.
  void write_final_entities_to(FinalEntities* entities) { out_.write_final_to(entities); }

  // How a stretch's walk ended, once its text has been produced to the
  // end: kStopped and kSectionEnd set the stretch's end and input_lines.
  enum class StretchEnd {
    kNotYet,
    kStopped,     // at an entity past the stretch's stop
    kSectionEnd,  // at the section's closing group
    kNoStart,     // no entity to start from, or one whose text cannot open a stretch
    kFailed,      // cancelled, or met what only the whole drawing's walk can do
  };
  StretchEnd stretch_end() const { return stretch_end_; }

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

  // Outside any sequence: no POLYLINE or INSERT whose SEQEND is still to
  // come, so nothing is held from one entity for the next, neither here
  // nor in the translation of the text, which stays within a POLYLINE
  // written until a SEQEND is written, across sections too.
  bool idle() const { return !sequence_open_ && !diverting_sequence_ && !out_.polyline_open(); }
  void note_sequence(std::string_view type);
  // The whole drawing's walk, sharing the ENTITIES section out.
  void prepare_stretches();
  bool stretches_may_start() const { return chain_ != nullptr && idle() && next_offset_ >= alone_until_; }
  void start_stretches();
  void take_stretch();
  void move_to(std::uint64_t offset, std::uint64_t lines);
  // A stretch's walk.
  void start_stretch();
  bool stretch_ends_here(bool section_end);
  void end_stretch(StretchEnd end, std::uint64_t offset, std::uint64_t lines);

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

  // Where the group read ahead starts in the file, and the lines before it.
  std::uint64_t next_offset_ = 0;
  std::uint64_t next_lines_ = 0;
  bool sequence_open_ = false;

  // The whole drawing's walk, when it shares the ENTITIES section out.
  LaterEntityThreads entity_threads_;
  bool shares_entities_ = false;
  TranslatedAhead* translated_ = nullptr;
  LaterDrawingShare share_;
  std::unique_ptr<StretchChain> chain_;
  bool stretches_running_ = false;
  std::uint64_t chain_start_ = 0;
  std::uint64_t chain_lines_ = 0;
  // The walk goes on by itself up to here after a stretch failed.
  std::uint64_t alone_until_ = 0;
  std::uint64_t alone_bytes_ = 0;

  // A stretch's walk.
  EntityStretch* stretch_ = nullptr;
  const std::atomic<bool>* cancelled_ = nullptr;
  const LaterDrawingShare* shared_ = nullptr;
  bool stretch_started_ = false;
  StretchEnd stretch_end_ = StretchEnd::kNotYet;
};

}  // namespace travo

#endif  // TRAVO_LATER_LATER_WALK_H_
