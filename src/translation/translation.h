// The state of one translation: the reader, the line buffers, the entity
// buffers, the output files, the mesh store, the options and the status
// sink. The run holds one; each thread that translates ahead holds its own
// for its whole life, so that its buffers stay allocated.
#ifndef TRAVO_TRANSLATION_TRANSLATION_H_
#define TRAVO_TRANSLATION_TRANSLATION_H_

#include "stream/group_reader.h"
#include "stream/line.h"
#include "stream/output_channel.h"
#include "translation/entity_buffer.h"
#include "translation/final_entities.h"
#include "translation/mesh_store.h"
#include "translation/options.h"
#include "translation/status_sink.h"
#include "translation/tables.h"
#include "translation/translated_ahead.h"
#include "translation/translation_counts.h"

namespace travo {

struct Translation {
  // The reader takes its diversion and decimals from `options`, which must
  // stay as they are while the translation lives.
  Translation(const Options& options, StatusSink& status);
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  const Options& options;
  StatusSink& status;

  // The entity names in force (options.entity_names), by first character.
  const NameIndex entity_names;

  // The TRANSLATE file (reader.translate_file) and where reading stands.
  GroupReader reader;

  // The current group code line, as read or as rewritten by a translator.
  Line code_line;
  // The value line of the current group, or the current entity's name line.
  Line value_line;
  // A third line that a translator keeps aside while it reads on.
  Line aux_line;

  // The entity as the CREATE file may receive it.
  EntityBuffer compatible_buffer;
  // The entity whole, every group as read, for the non-compatible file.
  EntityBuffer noncompatible_buffer;

  OutputChannel create_file{"Cannot write CREATE file"};
  OutputChannel noncompatible_file{"Cannot write non-compatible file"};

  MeshStore mesh_store{};

  // Set once the walk over the sections has found a section (and from the
  // start in a thread that translates ahead): until then, stray data means
  // that the file holds no drawing at all.
  bool section_found = false;

  // Stretches of the ENTITIES section translated ahead by other threads,
  // for a produced text that marks where each one stands.
  TranslatedAhead translated_ahead;
  // Entities the walk over a later drawing wrote in their final form, for
  // a produced text that marks where each entry stands.
  FinalEntities final_entities;

  // Where the translation's notes of what went where go: ignored unless
  // the run asks for a report and points this at its own keeper, which
  // must outlive the translation.
  IgnoredCounts ignored_counts;
  TranslationCounts* counts = &ignored_counts;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_TRANSLATION_H_
