// Which file a name or a descriptor stands for, so that the files of a run
// can be told apart however they are named or linked.
#ifndef TRAVO_RUN_FILE_IDENTITY_H_
#define TRAVO_RUN_FILE_IDENTITY_H_

#include <sys/types.h>

#include <string>

namespace travo {

struct FileIdentity {
  bool known = false;  // false for a name that names no file (yet)
  dev_t device = 0;
  ino_t inode = 0;
  // A character device such as /dev/null, which holds nothing and may
  // stand for several files of a run.
  bool shareable = false;
};

// The file `path` names, symbolic links followed.
FileIdentity identity_of_path(const std::string& path);
// The file open on `fd` (unknown for -1).
FileIdentity identity_of_descriptor(int fd);

// True when both are known, are one file (same device and inode) and that
// file is not shareable.
bool same_file(const FileIdentity& a, const FileIdentity& b);

// The four files of a run; one the run does not use (the non-compatible
// file with /D, the log with /L) or that does not exist yet stays unknown.
struct RunFiles {
  FileIdentity translate;
  FileIdentity create;
  FileIdentity noncompatible;
  FileIdentity log;
};

// Stops the run before its output when two of the files are one: "CREATE
// file is the TRANSLATE file.", "Non-compatible file is the TRANSLATE
// file.", "Log file is the TRANSLATE file.", "Non-compatible file is the
// CREATE file.", "Log file is the CREATE file." or "Log file is the
// non-compatible file.", the first that holds in that order.
void refuse_shared_files(const RunFiles& files);

// What a TRANSLATE name leads to.
enum class TranslateKind {
  kMissing,   // no such file, or not one that can be looked at
  kReadable,  // a regular file or a pipe (FIFO)
  kOther,     // a folder, a device or a socket
};
TranslateKind translate_kind(const std::string& path);

}  // namespace travo

#endif  // TRAVO_RUN_FILE_IDENTITY_H_
