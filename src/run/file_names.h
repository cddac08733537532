// The names of the three files of a run and the helpers that form them.
#ifndef TRAVO_RUN_FILE_NAMES_H_
#define TRAVO_RUN_FILE_NAMES_H_

#include <string>
#include <string_view>

#include "stream/input_source.h"

namespace travo {

struct FileNames {
  // Names as they are opened on disk.
  std::string translate_name;
  std::string create_name;
  std::string noncompatible_name;
  // Set once a name is shown upper-cased on the console; the log then shows
  // it upper-cased too.
  bool translate_shown_upper = false;
  bool create_shown_upper = false;
  // The non-compatible file's name when it is not the CREATE name's
  // (--del); empty otherwise.
  std::string given_noncompatible_name;
  // A CREATE name that cannot be written is replaced by "REL_9.DXF";
  // batch mode, whose drawings would all take that name, stops instead.
  bool fallback_create_name = true;
};

// The name that stands for standard input as the TRANSLATE name and for
// standard output as the CREATE name.
inline constexpr char kStandardStreamName[] = "-";

// Appends `extension` unless the name already ends with it (letter case
// ignored); an empty name stays empty. Returns the length before the call.
int ensure_extension(std::string& name, std::string_view extension);

std::string upper_case(std::string_view text);

// The TRANSLATE and CREATE names as the console and the log show them.
std::string logged_translate_name(const FileNames& names);
std::string logged_create_name(const FileNames& names);

// The CREATE name with "del" written over its last three characters.
std::string noncompatible_name_for(const std::string& create_name);

// The non-compatible file's name: the one given (--del), else the name
// `create_name` leads to.
std::string noncompatible_name_of(const FileNames& names, const std::string& create_name);

// True when `path` names the file that `translate_file` has open (same
// device and inode).
bool is_translate_file(const InputSource& translate_file, const std::string& path);

}  // namespace travo

#endif  // TRAVO_RUN_FILE_NAMES_H_
