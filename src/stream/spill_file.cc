// The temporary file behind a bounded memory buffer.
#include "stream/spill_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "stream/fatal_stop.h"

namespace travo {
namespace {

constexpr char kCannotWrite[] = "Cannot write temporary file";
constexpr char kCannotRead[] = "Cannot read temporary file";

// Makes a file only this process can reach, in $TMPDIR or /tmp, and removes
// its name; -1 when that is not possible.
int make_unnamed_file() {
  const char* folder = getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  std::string path = std::string(folder) + "/travo-entity-XXXXXX";
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) unlink(path.c_str());
  return fd;
}

}  // namespace

SpillFile::~SpillFile() {
  if (fd_ >= 0) close(fd_);
}

void SpillFile::append(const char* text, std::size_t n) {
  if (fd_ < 0) fd_ = make_unnamed_file();
  if (fd_ < 0) fatal_error(true, kCannotWrite);
  while (n > 0) {
    ssize_t done = pwrite(fd_, text, n, static_cast<off_t>(size_));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) fatal_error(true, kCannotWrite);
    text += done;
    n -= static_cast<std::size_t>(done);
    size_ += static_cast<std::uint64_t>(done);
  }
}

std::size_t SpillFile::read_at(std::uint64_t offset, char* out, std::size_t n) const {
  for (;;) {
    ssize_t done = pread(fd_, out, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) fatal_error(true, kCannotRead);
    return static_cast<std::size_t>(done);
  }
}

void SpillFile::clear() {
  size_ = 0;
  if (fd_ >= 0 && ftruncate(fd_, 0) != 0) {
    // A file that cannot be emptied is closed instead; the next append
    // makes a new one.
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace travo
