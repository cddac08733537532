// Files told apart by device and inode.
#include "run/file_identity.h"

#include <sys/stat.h>

#include "stream/fatal_stop.h"

namespace travo {
namespace {

// Turns stat results into identities that match when two names or descriptors lead to one file,
// and stops a run whose files overlap. Both lookups go through identity_of, and a failed stat or
// fstat gives a default identity with known false. The overlap check compares identities its
// caller has already gathered.
FileIdentity identity_of(const struct stat& st) {
  return FileIdentity{true, st.st_dev, st.st_ino, S_ISCHR(st.st_mode)};
}

}  // namespace

FileIdentity identity_of_path(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return identity_of(st);
}

FileIdentity identity_of_descriptor(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return {};
  return identity_of(st);
}

// Two unknown identities both hold device 0 and inode 0, so the known checks keep them from
// matching.
bool same_file(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode && !a.shareable;
}

void refuse_shared_files(const RunFiles& files) {
  struct Pair {
    const FileIdentity& file;
    const FileIdentity& other;
    const char* message;
  };
  const Pair pairs[] = {
      {files.create, files.translate, "CREATE file is the TRANSLATE file."},
      {files.noncompatible, files.translate, "Non-compatible file is the TRANSLATE file."},
      {files.log, files.translate, "Log file is the TRANSLATE file."},
      {files.noncompatible, files.create, "Non-compatible file is the CREATE file."},
      {files.log, files.create, "Log file is the CREATE file."},
      {files.log, files.noncompatible, "Log file is the non-compatible file."},
  };
  for (const Pair& pair : pairs) {
    if (same_file(pair.file, pair.other)) fatal_error(false, pair.message);
  }
}

TranslateKind translate_kind(const std::string& path) {
  struct stat st;
  // stat does not open the file, so a FIFO without a writer cannot block here.
  if (stat(path.c_str(), &st) != 0) return TranslateKind::kMissing;
  return S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) ? TranslateKind::kReadable : TranslateKind::kOther;
}

}  // namespace travo
