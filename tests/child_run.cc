// Starting, signalling and waiting for the travo binary in tests.
#include "tests/child_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// In the child: puts `path` (or nothing) on descriptor `fd`.
bool place(int fd, const std::string& path, int flags) {
  if (path.empty()) {
    // The program then starts with no such descriptor at all, which is not the same as one on
    // /dev/null.
    close(fd);
    return true;
  }
  int opened = open(path.c_str(), flags, 0644);
  if (opened < 0) return false;
  // open may return `fd` itself when that number was free. It is then already in place, and
  // closing it would undo the work.
  if (opened != fd && (dup2(opened, fd) < 0 || close(opened) != 0)) return false;
  return true;
}

// True when the signal's bit is set in the mask of the line of
// /proc/<pid>/status that begins with `field`.
bool status_mask_has(pid_t pid, const char* field, int signal_number) {
  std::string status = read_file("/proc/" + std::to_string(pid) + "/status");
  std::size_t at = status.find(std::string("\n") + field + ":\t");
  if (at == std::string::npos) return false;
  // The 3 steps over the newline before the field and the colon and tab after it, to the 16 hex
  // digits of the mask. Signal 1 is bit 0, so SIGTERM (15) is bit 14.
  unsigned long long mask = std::stoull(status.substr(at + std::strlen(field) + 3, 16), nullptr, 16);
  return (mask >> (signal_number - 1)) & 1;
}

// In the child: every fallocate from now on fails with EOPNOTSUPP.
bool refuse_fallocate() {
  // The two numbers ending a jump are how many instructions to skip when it matches and when it
  // does not. Another architecture reaches the first ALLOW, as its call numbers differ; on x86-64
  // only SYS_fallocate reaches the ERRNO return.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fallocate, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EOPNOTSUPP & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  // The order matters: without privileges, a process may install a filter only after it has given
  // up gaining new ones. The filter stays in force across execv.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// In the child: the limits of `setup` on its address space, processors
// and room set aside.
bool limit(const ChildSetup& setup) {
  if (setup.processors > 0) {
    cpu_set_t mask, fewer;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0) return false;
    CPU_ZERO(&fewer);
    // Takes the lowest numbers of the inherited mask: with 1, 3 and 5 allowed and two wanted, the
    // child gets 1 and 3. Wanting more than there are keeps them all.
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < setup.processors; ++cpu) {
      if (CPU_ISSET(cpu, &mask)) {
        CPU_SET(cpu, &fewer);
        ++taken;
      }
    }
    if (sched_setaffinity(0, sizeof fewer, &fewer) != 0) return false;
  }
  if (setup.address_space > 0) {
    rlimit address_space{setup.address_space, setup.address_space};
    if (setrlimit(RLIMIT_AS, &address_space) != 0) return false;
  }
  return !setup.refuse_fallocate || refuse_fallocate();
}

}  // namespace

ChildRun::ChildRun(const ChildSetup& setup) {
  std::vector<char*> argv = {const_cast<char*>(TRAVO_BINARY)};
  for (const std::string& a : setup.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_ = fork();
  // The parent leaves here, and so does a failed fork with its -1; the rest runs in the child
  // only.
  if (pid_ != 0) return;
  // Error first, so that output may share its file.
  const int write_flags = O_WRONLY | O_CREAT | O_APPEND;
  bool shared = !setup.errors.empty() && setup.errors == setup.output;
  // The folder comes first, so that relative file names are taken from it.
  bool ok = chdir(setup.folder.c_str()) == 0 && place(STDERR_FILENO, setup.errors, write_flags | O_TRUNC) &&
            (shared ? dup2(STDERR_FILENO, STDOUT_FILENO) == STDOUT_FILENO
                    : place(STDOUT_FILENO, setup.output, write_flags | O_TRUNC)) &&
            place(STDIN_FILENO, setup.input, O_RDONLY) && limit(setup);
  // _exit keeps the copy of the test process from flushing inherited buffers or running exit
  // handlers. Status 126 means the setup failed, 127 that the binary could not be executed.
  if (!ok) _exit(126);
  execv(TRAVO_BINARY, argv.data());
  _exit(127);
}

ChildRun::~ChildRun() {
  // ended() reaps a child that has just finished, so the kill is kept for one still running.
  if (pid_ > 0 && !ended()) {
    kill(pid_, SIGKILL);
    wait();
  }
}

void ChildRun::signal(int signal_number) const {
  if (pid_ > 0) kill(pid_, signal_number);
}

bool ChildRun::ended() {
  if (ended_ || pid_ <= 0) return true;
  int wstatus;
  // A child can be reaped only once, so its end is recorded here and later calls answer from
  // `ended_`.
  if (waitpid(pid_, &wstatus, WNOHANG) != pid_) return false;
  record(wstatus);
  return true;
}

int ChildRun::wait() {
  if (ended_ || pid_ <= 0) return status_;
  int wstatus;
  if (waitpid(pid_, &wstatus, 0) == pid_) record(wstatus);
  // Set even if waitpid failed, so that no later call waits again; the status then stays -1.
  ended_ = true;
  return status_;
}

int ChildRun::wait(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      // Reaps the killed child and records its end, 137 (128 + 9) for SIGKILL, yet this call
      // answers -1 to mark the time-out.
      wait();
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

void ChildRun::record(int wstatus) {
  ended_ = true;
  ending_signal_ = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  status_ = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

int threads_of(pid_t pid) {
  int count = 0;
  DIR* dir = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
  if (dir == nullptr) return 0;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(dir);
  return count;
}

bool catches_signal(pid_t pid, int signal_number) { return status_mask_has(pid, "SigCgt", signal_number); }

bool signal_pending(pid_t pid, int signal_number) {
  // ShdPnd holds signals sent to the process as a whole, SigPnd those sent to its main thread.
  return status_mask_has(pid, "ShdPnd", signal_number) || status_mask_has(pid, "SigPnd", signal_number);
}

bool wait_for_text(const std::string& path, const std::string& text, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // Reads the whole file afresh in each round, since it may still be growing. With a time-out of 0
  // the file may not be looked at.
  while (std::chrono::steady_clock::now() < deadline) {
    if (file_exists(path) && read_file(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace travo::test
