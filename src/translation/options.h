// The run's settings, fixed once the command line has been read.
#ifndef TRAVO_TRANSLATION_OPTIONS_H_
#define TRAVO_TRANSLATION_OPTIONS_H_

#include <array>
#include <string_view>

#include "translation/tables.h"

namespace travo {

struct Options {
  // The release the CREATE file is made for: 9, or 26 for Release 2.6.
  int target_release = 9;
  // The release as the remarks and the completion message show it.
  const char* release_text = "9";
  // Decimals of every real the program formats itself (0 to 16).
  int real_precision = 4;
  // Group code diverted to the non-compatible file as it is read; -1: none.
  int filtered_code = -1;
  // How many leading header variables of the strip table are taken out.
  int header_strip_count = 23;
  // An entity with a group 210 to 239 counts as non-compatible.
  bool strict_ucs = false;
  // Both output files open with a 999 remark group.
  bool write_remarks = true;
  // The non-compatible file is created and written.
  bool noncompatible_enabled = true;
  // Runs and fatal stops are recorded in the translation log.
  bool log_enabled = true;
  // How far, in drawing units, the polylines and lines that stand for the
  // curves of later releases (ellipses, splines) may stray from the true
  // curve; 0 for the default, a share of each curve's size.
  double chord_tolerance = 0;
  // The entity names in force (the table ENTITY_NAMES); /E replaces an
  // entry by "***".
  std::array<std::string_view, kEntityNameCount> entity_names = DEFAULT_ENTITY_NAMES;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_OPTIONS_H_
