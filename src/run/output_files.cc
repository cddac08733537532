// The output files of a run, opened only where they cannot harm another
// file.
#include "run/output_files.h"

#include <unistd.h>

#include "run/console.h"
#include "run/file_identity.h"
#include "stream/fatal_stop.h"

namespace travo {
namespace {

constexpr char kFallbackCreateName[] = "REL_9.DXF";

// The run's files as their names find them now. The TRANSLATE file is the
// one open.
RunFiles files_by_name(const Translation& t, const std::string& log_path, const FileNames& names,
                       const std::string& create_name) {
  RunFiles files;
  files.translate = identity_of_descriptor(t.reader.translate_file.fd());
  files.create = identity_of_path(create_name);
  if (t.options.noncompatible_enabled)
    files.noncompatible = identity_of_path(noncompatible_name_of(names, create_name));
  if (t.options.log_enabled) files.log = identity_of_path(log_path);
  return files;
}

// Opens and locks the CREATE file as `create_name` unless a file of the
// run is already known to be another's. False when it cannot be opened.
bool open_create_named(const Translation& t, const std::string& log_path, const FileNames& names,
                       const std::string& create_name, LockedOutput& create) {
  refuse_shared_files(files_by_name(t, log_path, names, create_name));
  switch (create.open(create_name)) {
    case OutputOpening::kOpened: return true;
    case OutputOpening::kInUse: fatal_error(false, "CREATE file is in use.");
    case OutputOpening::kCannotOpen: break;
  }
  return false;
}

// Opens the CREATE file as its name says, or as the fallback name when the
// names allow it.
void open_create_file(Translation& t, Console& console, const std::string& log_path, FileNames& names,
                      LockedOutput& create) {
  if (names.create_name == kStandardStreamName) {
    if (!create.open_standard_output()) fatal_error(false, "Cannot access CREATE file");
    return;
  }
  if (open_create_named(t, log_path, names, names.create_name, create)) return;
  if (!names.fallback_create_name) fatal_error(false, "Cannot access CREATE file");
  names.create_name = kFallbackCreateName;
  names.create_shown_upper = true;
  if (!open_create_named(t, log_path, names, names.create_name, create)) {
    fatal_error(false, "Cannot access CREATE file");
  }
  console.write("\r                         creating DXF file: REL_9   .DXF");
}

}  // namespace

void open_output_files(Translation& t, Console& console, const std::string& log_path, FileNames& names,
                       PendingNoncompatible& noncompatible) {
  LockedOutput create;
  open_create_file(t, console, log_path, names, create);
  // The CREATE file exists now: a name that led nowhere before may lead to
  // it.
  RunFiles files = files_by_name(t, log_path, names, names.create_name);
  files.create = identity_of_descriptor(create.fd());
  refuse_shared_files(files);
  names.noncompatible_name = noncompatible_name_of(names, names.create_name);
  if (t.options.noncompatible_enabled) {
    noncompatible.opening = noncompatible.file.open(names.noncompatible_name);
    if (noncompatible.opening == OutputOpening::kInUse) fatal_error(false, "Non-compatible file is in use.");
    files.noncompatible = identity_of_descriptor(noncompatible.file.fd());
    files.log = t.options.log_enabled ? identity_of_path(log_path) : FileIdentity{};
    refuse_shared_files(files);
  }
  if (!create.hand_over(t.create_file)) fatal_error(false, "Cannot access CREATE file");
}

void take_noncompatible_file(Translation& t, PendingNoncompatible& noncompatible) {
  if (noncompatible.opening != OutputOpening::kOpened ||
      !noncompatible.file.hand_over(t.noncompatible_file)) {
    fatal_error(true, "Cannot access non-compatible file");
  }
}

}  // namespace travo
