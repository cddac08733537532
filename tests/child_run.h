// The travo binary started as a child process, for whole-run tests that
// need a process of its own: closed descriptors, signals, runs at once.
#ifndef TRAVO_TESTS_CHILD_RUN_H_
#define TRAVO_TESTS_CHILD_RUN_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace travo::test {

struct ChildSetup {
  std::string folder;  // the working directory of the run
  std::vector<std::string> args;
  // Standard input: a file opened for reading, or empty for a closed one.
  std::string input = "/dev/null";
  // Standard output and standard error: files created for writing (the
  // same name for both shares one file), or empty for closed ones.
  std::string output;
  std::string errors;
  // The most address space the child may take (RLIMIT_AS), in bytes; 0
  // leaves the limit as it is.
  std::uint64_t address_space = 0;
  // The child runs on the first this many processors of this process's
  // affinity mask; 0 leaves the mask as it is.
  int processors = 0;
  // The system refuses the child every fallocate (as a file system that
  // cannot set room aside does), through a seccomp filter.
  bool refuse_fallocate = false;
};

class ChildRun {
 public:
  // Starts the binary; pid() is -1 when that failed.
  explicit ChildRun(const ChildSetup& setup);
  // Kills a child still running and waits for it.
  ~ChildRun();
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  pid_t pid() const { return pid_; }
  void signal(int signal_number) const;
  // True once the child has ended; does not wait.
  bool ended();
  // Waits for the end; the exit status, or 128 + the signal that ended it.
  int wait();
  // The same, but kills a child still running after `timeout_ms` and then
  // returns -1.
  int wait(int timeout_ms);
  // The signal that ended the child, or 0 when it exited.
  int ending_signal() const { return ending_signal_; }

 private:
  void record(int wstatus);

  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  int ending_signal_ = 0;
};

// Threads of the process `pid` now; 0 once it has gone.
int threads_of(pid_t pid);

// True while the process `pid` has a handler of its own for
// `signal_number`.
bool catches_signal(pid_t pid, int signal_number);
// True while `signal_number` waits to be delivered to the process `pid`.
bool signal_pending(pid_t pid, int signal_number);

// Waits up to `timeout_ms` for `path` to hold `text`; true when it does.
bool wait_for_text(const std::string& path, const std::string& text, int timeout_ms = 10'000);

}  // namespace travo::test

#endif  // TRAVO_TESTS_CHILD_RUN_H_
