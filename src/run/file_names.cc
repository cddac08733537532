// File names of the run.
#include "run/file_names.h"

#include <sys/stat.h>

#include <cctype>

namespace travo {

// Builds and compares the names a run's files go by. Extensions are matched without regard to
// letter case, the logged names follow the flags in FileNames, and the non-compatible name is
// derived from a CREATE name unless one was given. Only is_translate_file looks at the disk.
int ensure_extension(std::string& name, std::string_view extension) {
  int length = static_cast<int>(name.size());
  if (length == 0) return 0;
  bool has_it = false;
  if (name.size() >= extension.size()) {
    has_it = true;
    // The size check above keeps this unsigned subtraction from wrapping. For "PLAN.DXF" and
    // ".DXF" it gives 8 - 4 = 4, the index of the dot.
    std::size_t start = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i) {
      if (std::toupper(static_cast<unsigned char>(name[start + i])) !=
          std::toupper(static_cast<unsigned char>(extension[i]))) {
        has_it = false;
      }
    }
  }
  if (!has_it) name += extension;
  return length;
}

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string logged_translate_name(const FileNames& names) {
  return names.translate_shown_upper ? upper_case(names.translate_name) : names.translate_name;
}

std::string logged_create_name(const FileNames& names) {
  return names.create_shown_upper ? upper_case(names.create_name) : names.create_name;
}

std::string noncompatible_name_of(const FileNames& names, const std::string& create_name) {
  return names.given_noncompatible_name.empty() ? noncompatible_name_for(create_name)
                                                : names.given_noncompatible_name;
}

std::string noncompatible_name_for(const std::string& create_name) {
  std::string name = create_name;
  // The cut is by count, not at a dot: "PLAN.DXF" keeps 5 characters and becomes "PLAN.del". A
  // name shorter than three characters keeps none and becomes "del".
  std::size_t keep = name.size() >= 3 ? name.size() - 3 : 0;
  name.resize(keep);
  return name + "del";
}

bool is_translate_file(const InputSource& translate_file, const std::string& path) {
  int fd = translate_file.fd();
  if (fd < 0) return false;
  struct stat input, other;
  // A path that does not exist yet fails stat and so counts as a different file.
  if (fstat(fd, &input) != 0 || stat(path.c_str(), &other) != 0) return false;
  return input.st_dev == other.st_dev && input.st_ino == other.st_ino;
}

}  // namespace travo
