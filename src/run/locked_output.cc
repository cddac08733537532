// Opening, locking and emptying an output file, in that order.
#include "run/locked_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace travo {

LockedOutput::~LockedOutput() {
  if (fd_ >= 0) ::close(fd_);
}

OutputOpening LockedOutput::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return OutputOpening::kCannotOpen;
  struct stat st;
  bool lockable = fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode);
  int locked;
  do locked = lockable ? flock(fd, LOCK_EX | LOCK_NB) : 0;
  while (locked != 0 && errno == EINTR);
  if (locked != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return OutputOpening::kInUse;
  }
  fd_ = fd;
  return OutputOpening::kOpened;
}

bool LockedOutput::open_standard_output() {
  fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  standard_output_ = fd_ >= 0;
  return standard_output_;
}

bool LockedOutput::hand_over(OutputChannel& channel) {
  struct stat st;
  // A file that is empty already is left as it is: ext4 takes a file
  // truncated to nothing for one being replaced, and on close writes out
  // what was written to it before returning (some 60 ms for 290 MB).
  bool emptied = standard_output_ || (fstat(fd_, &st) == 0 && (!S_ISREG(st.st_mode) || st.st_size == 0 ||
                                                                  ftruncate(fd_, 0) == 0));
  if (fd_ < 0 || !emptied) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return false;
  }
  channel.open_descriptor(fd_);
  fd_ = -1;
  return true;
}

}  // namespace travo
