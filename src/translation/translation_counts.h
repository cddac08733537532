// What a translation tells about where the drawing's parts went: each
// entity's destination, the entities a conversion made, the tables,
// sections and header variables taken out and the names changed. The run
// records it for a report; without one, a null keeper ignores it.
#ifndef TRAVO_TRANSLATION_TRANSLATION_COUNTS_H_
#define TRAVO_TRANSLATION_TRANSLATION_COUNTS_H_

#include <string_view>

namespace travo {

// Where an entity read from the TRANSLATE file went.
enum class EntityDestination {
  kCreate,         // to the CREATE file as the same type
  kNoncompatible,  // whole to the non-compatible file
  kConverted,      // written by a conversion as the entities it noted
  kDropped,        // to neither file (a non-compatible entity with /D)
};

class TranslationCounts {
 public:
  // True when the notes are kept. A translation may skip work that only
  // feeds them when false.
  virtual bool records() const { return false; }
  // The drawing's release as its header variable $ACADVER says ("AC1006").
  virtual void note_input(std::string_view /*acadver*/) {}
  // One entity of `type` and where it went.
  virtual void note_entity(std::string_view /*type*/, EntityDestination /*destination*/) {}
  // `count` entities of `to_type` written for one entity of `from_type`,
  // while that entity is translated: the entity is then counted as
  // converted, wherever its note_entity says it went.
  virtual void note_converted(std::string_view /*from_type*/, std::string_view /*to_type*/, long /*count*/) {}
  virtual void note_removed_section(std::string_view /*name*/) {}
  virtual void note_removed_table(std::string_view /*name*/) {}
  virtual void note_removed_header_variable(std::string_view /*name*/) {}
  // An entity of a later-release drawing that the walk reading it took out
  // (kNoncompatible) or converted (kConverted) before the translation saw
  // it; it is not noted again.
  virtual void note_walk_entity(std::string_view /*type*/, EntityDestination /*destination*/) {}
  // `count` entities of `to_type` that the walk wrote for one entity of
  // `from_type`. The translation meets them and notes them in turn; those
  // that reach the CREATE file as written are counted under `from_type`
  // only.
  virtual void note_walk_converted(std::string_view /*from_type*/, std::string_view /*to_type*/,
                                   long /*count*/) {}
  // A name of `kind` (a table's name: "LAYER", "LTYPE", ...) written as `to`.
  virtual void note_renamed(std::string_view /*kind*/, std::string_view /*from*/, std::string_view /*to*/) {}

 protected:
  ~TranslationCounts() = default;
};

// The keeper of a translation that reports nothing.
class IgnoredCounts final : public TranslationCounts {};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TRANSLATION_COUNTS_H_
