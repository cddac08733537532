// An output file opened for one run alone: locked against other runs
// before it is emptied, so that a file another run is writing stays whole.
#ifndef TRAVO_RUN_LOCKED_OUTPUT_H_
#define TRAVO_RUN_LOCKED_OUTPUT_H_

#include <string>

#include "stream/output_channel.h"

namespace travo {

enum class OutputOpening {
  kOpened,
  kCannotOpen,  // no such folder, no permission, a folder of that name ...
  kInUse,       // another run holds the file's lock
};

class LockedOutput {
 public:
  LockedOutput() = default;
  LockedOutput(const LockedOutput&) = delete;
  LockedOutput& operator=(const LockedOutput&) = delete;
  // Closes a file not handed over (its content as it was).
  ~LockedOutput();

  // Opens `path` for writing, creating it (0666 less the umask) when it is
  // missing but not emptying it, and takes an exclusive advisory lock
  // (flock) on it that lasts while the file is open. A character device
  // (/dev/null) is not locked; a file system without locks is written
  // unlocked.
  OutputOpening open(const std::string& path);
  // Takes a copy of standard output's descriptor, which is neither locked
  // nor emptied: the shell that opened it decided how it is written.
  // Returns false when there is no standard output.
  bool open_standard_output();
  // The open descriptor, or -1.
  int fd() const { return fd_; }
  // Empties a regular file and gives the descriptor, with its lock, to
  // `channel`. False, with the file closed, when it cannot be emptied.
  bool hand_over(OutputChannel& channel);

 private:
  int fd_ = -1;
  bool standard_output_ = false;
};

}  // namespace travo

#endif  // TRAVO_RUN_LOCKED_OUTPUT_H_
