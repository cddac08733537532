// Opening the CREATE and non-compatible files of a run: under their names
// or the fallback name, locked against other runs, and emptied only once
// no two files of the run are found to be one.
#ifndef TRAVO_RUN_OUTPUT_FILES_H_
#define TRAVO_RUN_OUTPUT_FILES_H_

#include <string>

#include "run/console.h"
#include "run/file_names.h"
#include "run/locked_output.h"
#include "translation/translation.h"

namespace travo {

// The non-compatible file between its opening, which comes with the CREATE
// file's, and its handing over to the translation, which comes after the
// CREATE file's remark.
struct PendingNoncompatible {
  LockedOutput file;
  OutputOpening opening = OutputOpening::kCannotOpen;
};

// Opens t.create_file as names.create_name, or else as "REL_9.DXF" (and
// says so on `console`), and opens and locks the non-compatible file when
// t.options has it. Stops the run before its output when the TRANSLATE
// file is open under an output name, when two of the run's files (the log
// at `log_path` included, unless t.options leave it out) are one, when another run holds the CREATE or
// non-compatible file ("CREATE file is in use.", "Non-compatible file is in use.") and when neither CREATE
// name can be written ("Cannot access CREATE file"). Sets names.create_name and names.noncompatible_name to
// the names used.
void open_output_files(Translation& t, Console& console, const std::string& log_path, FileNames& names,
                       PendingNoncompatible& noncompatible);

// Gives the non-compatible file to t.noncompatible_file; stops the run with
// the CREATE file incomplete when it could not be opened ("Cannot access
// non-compatible file").
void take_noncompatible_file(Translation& t, PendingNoncompatible& noncompatible);

}  // namespace travo

#endif  // TRAVO_RUN_OUTPUT_FILES_H_
