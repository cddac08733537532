// Runs whole translations in-process on drawings held in memory, for the
// whole-run tests.
#ifndef TRAVO_TESTS_TRANSLATION_HARNESS_H_
#define TRAVO_TESTS_TRANSLATION_HARNESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "sections/parallel_entities.h"

namespace travo::test {

// What one run left behind. Output texts have their CR LF line ends turned
// into "\n"; `crlf_ok` tells whether every line end of both DXF outputs was
// CR LF.
struct RunResult {
  int status = -1;
  std::string console;
  std::string create;         // the CREATE file, "\n" line ends
  std::string noncompatible;  // the non-compatible file, "\n" line ends
  std::string log;            // travo.log as written
  bool create_exists = false;
  bool noncompatible_exists = false;
  bool crlf_ok = true;
};

// A fresh temporary folder, removed with its files when destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

// The names of the public drawings (files ending in ".dxf" in
// TRAVO_CORPUS_DIR), sorted; none when the folder is missing.
std::vector<std::string> corpus_drawing_names();
void write_file(const std::string& path, std::string_view data);
bool file_exists(const std::string& path);

// Writes `input` as in.dxf in a fresh folder and translates it to out.dxf
// with the given switches; the log is that folder's travo.log, written with
// a fixed clock (Tue Mar 07 15:15:42). The ENTITIES section is shared out
// as `parallel` says.
RunResult translate_text(std::string_view input, const std::vector<std::string>& switches = {},
                         const ParallelSettings& parallel = ParallelSettings());

// Runs travo in-process with `args` (without the program name) in folder
// `dir`, which becomes the working directory for the run.
RunResult run_in(const TempDir& dir, const std::vector<std::string>& args, const std::string& create_path,
                 const std::string& noncompatible_path,
                 const ParallelSettings& parallel = ParallelSettings());

// Turns ASCII DXF text ("code\nvalue\n" pairs) into binary DXF, with each
// value stored in the form its group code gives. Groups whose code does not
// fit in one byte (999 comments) are left out.
std::string to_binary(std::string_view ascii);

// Groups written as DXF text: {"0", "LINE", "8", "0"} gives
// "  0\nLINE\n  8\n0\n", the codes right-justified in three columns; a code
// given with a leading blank ("  38") is written exactly as given.
std::string groups(const std::vector<std::string>& code_value_pairs);

}  // namespace travo::test

#endif  // TRAVO_TESTS_TRANSLATION_HARNESS_H_
