// What one drawing's run leaves for the JSON report: its names, input,
// switches and outcome, and the notes its translation made of what went
// where.
#ifndef TRAVO_RUN_DRAWING_REPORT_H_
#define TRAVO_RUN_DRAWING_REPORT_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "translation/translation_counts.h"

namespace travo {

// Where the entities of one type went.
struct EntityTally {
  long to_create = 0;
  long to_noncompatible = 0;
  long converted = 0;
  long dropped = 0;
  // Taken out whole by the later-release walk: to the non-compatible file,
  // or, without one, to neither.
  long walk_diverted = 0;
  // Converted by the later-release walk.
  long walk_converted = 0;
  // Entities written for the converted ones (and for a LINE written as a
  // 3DLINE), by type.
  std::map<std::string, long, std::less<>> became;
};

struct RenamedName {
  std::string kind, from, to;
};

// The keeper of one translation's notes. Each translation has its own.
class DrawingReport final : public TranslationCounts {
 public:
  bool records() const override { return true; }
  // The first release noted counts: a later drawing's own, not the
  // Release 10 form it is read in.
  void note_input(std::string_view acadver) override {
    if (release.empty()) release = acadver;
  }
  void note_entity(std::string_view type, EntityDestination destination) override;
  void note_converted(std::string_view from_type, std::string_view to_type, long count) override;
  void note_walk_entity(std::string_view type, EntityDestination destination) override;
  void note_walk_converted(std::string_view from_type, std::string_view to_type, long count) override;
  void note_removed_section(std::string_view name) override { removed_sections.emplace_back(name); }
  void note_removed_table(std::string_view name) override { removed_tables.emplace_back(name); }
  void note_removed_header_variable(std::string_view name) override {
    removed_header_variables.emplace_back(name);
  }
  void note_renamed(std::string_view kind, std::string_view from, std::string_view to) override {
    renamed.push_back({std::string(kind), std::string(from), std::string(to)});
  }

  // Entities of every type that reached the CREATE file as themselves or
  // by a conversion, and that the translation moved to the non-compatible
  // file (the later-release walk's are left out, as the batch line has
  // always given them).
  long entities_to_create() const;
  long entities_to_noncompatible() const;

  // The run.
  std::string translate_name;
  std::string create_name;
  std::string noncompatible_name;  // empty without a non-compatible file
  std::vector<std::string> switches;
  bool binary_input = false;
  std::string outcome = "completed";  // "completed", "stopped", "incomplete", "interrupted", "refused"
  std::string message;                // the error, empty after a completed run
  double seconds = 0;

  // The translation's notes.
  std::string release;  // $ACADVER's value; empty when the drawing has none
  std::map<std::string, EntityTally, std::less<>> entities;
  std::vector<std::string> removed_sections;
  std::vector<std::string> removed_tables;
  std::vector<std::string> removed_header_variables;
  std::vector<RenamedName> renamed;

 private:
  // A conversion was noted for the entity not noted yet.
  bool converting_ = false;
  // Entities the later-release walk wrote by conversion that the
  // translation has not noted yet, by type.
  std::map<std::string, long, std::less<>> walk_written_;
  // Of those, the ones the translation has noted.
  long walk_written_noted_ = 0;
};

// The report's JSON document: {"travo_version": ..., "runs": [...]}, one
// run for each report in their order, with a final line end.
std::string report_json(const std::vector<const DrawingReport*>& runs);

// Writes the document to `path`; false when it could not be written whole.
bool write_report(const std::string& path, const std::vector<const DrawingReport*>& runs);

}  // namespace travo

#endif  // TRAVO_RUN_DRAWING_REPORT_H_
