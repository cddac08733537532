// Keeping a drawing's notes and writing them as JSON.
#include "run/drawing_report.h"

#include <cstdio>

#include "travo_version.h"

namespace travo {

// Counts where a drawing's entities went and turns the counts into a JSON document. The note_
// methods fill one tally per entity type; report_json puts the runs together from small functions
// that append to one string, and write_report stores the result. Order matters: note_converted
// marks the very next note_entity call as a conversion, and note_walk_converted has to come before
// the entities it announces are noted, since these use up the counts it leaves in walk_written_.
void DrawingReport::note_entity(std::string_view type, EntityDestination destination) {
  if (converting_) destination = EntityDestination::kConverted;
  converting_ = false;
  auto written = walk_written_.find(type);
  // Entities are matched by type and not one by one. After note_walk_converted of 3 "LINE", the
  // next three LINEs noted as kCreate raise walk_written_noted_ to 3, and a fourth counts under
  // LINE itself. A used-up entry stays in the map at 0, hence the second test.
  if (written != walk_written_.end() && written->second > 0) {
    --written->second;
    if (destination == EntityDestination::kCreate) {
      ++walk_written_noted_;
      return;  // counted under the entity the walk converted
    }
    // Converted further by the translation: counted under its own type too.
  }
  auto at = entities.find(type);
  if (at == entities.end()) at = entities.emplace(std::string(type), EntityTally{}).first;
  EntityTally& tally = at->second;
  switch (destination) {
    case EntityDestination::kCreate: ++tally.to_create; break;
    case EntityDestination::kNoncompatible: ++tally.to_noncompatible; break;
    case EntityDestination::kConverted: ++tally.converted; break;
    case EntityDestination::kDropped: ++tally.dropped; break;
  }
}

// Counts what an entity became and sets converting_, which makes the next note_entity call count
// as kConverted whatever destination it is given. Repeated calls for the same pair of types add
// up.
void DrawingReport::note_converted(std::string_view from_type, std::string_view to_type, long count) {
  auto at = entities.find(from_type);
  if (at == entities.end()) at = entities.emplace(std::string(from_type), EntityTally{}).first;
  auto& became = at->second.became;
  auto to = became.find(to_type);
  if (to == became.end()) to = became.emplace(std::string(to_type), 0).first;
  to->second += count;
  converting_ = true;
}

void DrawingReport::note_walk_entity(std::string_view type, EntityDestination destination) {
  auto at = entities.find(type);
  if (at == entities.end()) at = entities.emplace(std::string(type), EntityTally{}).first;
  // Any destination other than kConverted counts as diverted; whether that means the
  // non-compatible file or neither file is settled only when the report is written.
  if (destination == EntityDestination::kConverted) {
    ++at->second.walk_converted;
  } else {
    ++at->second.walk_diverted;
  }
}

void DrawingReport::note_walk_converted(std::string_view from_type, std::string_view to_type, long count) {
  auto at = entities.find(from_type);
  if (at == entities.end()) at = entities.emplace(std::string(from_type), EntityTally{}).first;
  auto& became = at->second.became;
  auto to = became.find(to_type);
  if (to == became.end()) to = became.emplace(std::string(to_type), 0).first;
  to->second += count;
  // Besides the "became" count, these entities are announced to note_entity, so that they are not
  // counted a second time under their new type.
  auto written = walk_written_.find(to_type);
  if (written == walk_written_.end()) written = walk_written_.emplace(std::string(to_type), 0).first;
  written->second += count;
}

long DrawingReport::entities_to_create() const {
  long n = 0;
  for (const auto& [type, tally] : entities) {
    // An entity converted by the translation counts once here, however many it became.
    // walk_converted is left out, because what the walk wrote in its place is counted through
    // note_entity.
    n += tally.to_create + tally.converted;
  }
  n += walk_written_noted_;
  return n;
}

// Leaves out walk_diverted, so it can be lower than the sum of the "to_noncompatible" numbers in
// the JSON, which add those entities when the run had such a file.
long DrawingReport::entities_to_noncompatible() const {
  long n = 0;
  for (const auto& [type, tally] : entities) n += tally.to_noncompatible;
  return n;
}

namespace {

// Appends `text` as a JSON string; bytes outside ASCII's printable range
// are written as \u00XX, so that the document is ASCII whatever the names.
void append_string(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u > 0x7E) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  out += '"';
}

void append_strings(std::string& out, const std::vector<std::string>& texts) {
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    append_string(out, texts[i]);
  }
  out += ']';
}

void append_field(std::string& out, const char* name) {
  out += "\n      ";
  append_string(out, name);
  out += ": ";
}

// What the later-release walk took out went to the non-compatible file
// when the run had one (`noncompatible_kept`), else to neither.
void append_tally(std::string& out, const EntityTally& tally, bool noncompatible_kept) {
  // With 2 noted as non-compatible and 3 diverted by the walk, a run with the file reports 5 and
  // adds nothing to "dropped"; a run without it reports 2 and adds 3 to "dropped".
  const long walk_moved = noncompatible_kept ? tally.walk_diverted : 0;
  const long walk_dropped = noncompatible_kept ? 0 : tally.walk_diverted;
  out += "{\"to_create\": " + std::to_string(tally.to_create);
  out += ", \"to_noncompatible\": " + std::to_string(tally.to_noncompatible + walk_moved);
  out += ", \"converted\": " + std::to_string(tally.converted + tally.walk_converted);
  out += ", \"dropped\": " + std::to_string(tally.dropped + walk_dropped);
  out += ", \"became\": {";
  bool first = true;
  for (const auto& [type, count] : tally.became) {
    if (!first) out += ", ";
    first = false;
    append_string(out, type);
    out += ": " + std::to_string(count);
  }
  out += "}}";
}

void append_entities(std::string& out, const DrawingReport& run) {
  out += '{';
  bool first = true;
  for (const auto& [type, tally] : run.entities) {
    out += first ? "\n        " : ",\n        ";
    first = false;
    append_string(out, type);
    out += ": ";
    append_tally(out, tally, !run.noncompatible_name.empty());
  }
  // With no entities, first is still true and the object closes at once as {}.
  out += first ? "}" : "\n      }";
}

void append_renamed(std::string& out, const std::vector<RenamedName>& renamed) {
  out += '[';
  for (std::size_t i = 0; i < renamed.size(); ++i) {
    if (i > 0) out += ", ";
    out += "{\"kind\": ";
    append_string(out, renamed[i].kind);
    out += ", \"from\": ";
    append_string(out, renamed[i].from);
    out += ", \"to\": ";
    append_string(out, renamed[i].to);
    out += '}';
  }
  out += ']';
}

// The commas between fields are written by hand, since append_field starts a new line but adds
// none. A new field needs one before it, and the last field must go without.
void append_run(std::string& out, const DrawingReport& run) {
  out += "    {";
  append_field(out, "translate");
  append_string(out, run.translate_name);
  out += ',';
  append_field(out, "create");
  append_string(out, run.create_name);
  out += ',';
  append_field(out, "noncompatible");
  // An empty name means that the run had no such file, which null tells apart from a name;
  // append_entities goes by the same test.
  if (run.noncompatible_name.empty())
    out += "null";
  else
    append_string(out, run.noncompatible_name);
  out += ',';
  append_field(out, "input");
  out += "{\"release\": ";
  if (run.release.empty())
    out += "null";
  else
    append_string(out, run.release);
  // Closes the "input" object and already holds the comma that the other fields add on their own.
  out += run.binary_input ? ", \"format\": \"binary\"}," : ", \"format\": \"ASCII\"},";
  append_field(out, "switches");
  append_strings(out, run.switches);
  out += ',';
  append_field(out, "outcome");
  append_string(out, run.outcome);
  out += ',';
  append_field(out, "message");
  append_string(out, run.message);
  out += ',';
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", run.seconds);
  append_field(out, "seconds");
  out += seconds;
  out += ',';
  append_field(out, "entities");
  append_entities(out, run);
  out += ',';
  append_field(out, "removed_tables");
  append_strings(out, run.removed_tables);
  out += ',';
  append_field(out, "removed_sections");
  append_strings(out, run.removed_sections);
  out += ',';
  append_field(out, "removed_header_variables");
  append_strings(out, run.removed_header_variables);
  out += ',';
  append_field(out, "renamed");
  append_renamed(out, run.renamed);
  out += "\n    }";
}

}  // namespace

// Reads the runs through pointers it does not own, none of which may be null. An empty list gives
// "runs": [] on one line.
std::string report_json(const std::vector<const DrawingReport*>& runs) {
  std::string out = "{\n  \"travo_version\": ";
  append_string(out, kTravoVersion);
  out += ",\n  \"runs\": [";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    out += i > 0 ? ",\n" : "\n";
    append_run(out, *runs[i]);
  }
  out += runs.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

bool write_report(const std::string& path, const std::vector<const DrawingReport*>& runs) {
  std::string text = report_json(runs);
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, as buffered text may reach the disk, and fail to, only then.
  return std::fclose(file) == 0 && written;
}

}  // namespace travo
