// libFuzzer target: one whole in-process translation of the fuzz input, with
// the checks that every run must pass whatever the input.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/output_checks.h"
#include "run/console.h"
#include "run/interruption.h"
#include "run/run_driver.h"
#include "run/translation_log.h"
#include "sections/parallel_entities.h"
#include "stream/format.h"
#include "tests/terminal_screen.h"

namespace {

// The folder of this process's runs: the TRANSLATE file, both outputs and
// the log, nothing else.
std::string run_dir;

// The log, console and pause settings of every run, set up once.
travo::RunEnvironment base_environment;

std::tm fixed_time() {
  std::tm t{};
  t.tm_wday = 2;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 15;
  return t;
}

std::string path(const char* name) { return run_dir + "/" + name; }

void remove_run_dir() {
  for (const char* name : {"in.dxf", "out.dxf", "out.del", "travo.log"}) unlink(path(name).c_str());
  rmdir(run_dir.c_str());
}

// Run folders are named after their process, so that the folders of
// processes that were killed (as fork mode ends its jobs) can be removed.
constexpr char kRunDirPrefix[] = "travo-fuzz-";

void remove_folders_of_ended_processes(const std::string& base) {
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return;
  const std::size_t prefix = sizeof kRunDirPrefix - 1;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.compare(0, prefix, kRunDirPrefix) != 0) continue;
    long pid = std::strtol(name.c_str() + prefix, nullptr, 10);
    if (pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::string folder = base + "/" + name;
    for (const char* file : {"in.dxf", "out.dxf", "out.del", "travo.log"}) {
      unlink((folder + "/" + file).c_str());
    }
    rmdir(folder.c_str());
  }
  closedir(dir);
}

[[noreturn]] void violated(const char* what, const std::string& detail) {
  std::fprintf(stderr, "travo_fuzz: %s: %s\n", what, detail.c_str());
  remove_run_dir();
  std::abort();
}

void write_whole(const std::string& file, const std::string& data) {
  FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr || std::fwrite(data.data(), 1, data.size(), f) != data.size() || std::fclose(f) != 0) {
    violated("cannot write the TRANSLATE file", file);
  }
}

std::string read_whole(const std::string& file) {
  std::string data;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (f == nullptr) return data;
  char chunk[65536];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.append(chunk, n);
  std::fclose(f);
  return data;
}

// Fails unless the folder holds only the files a run may write.
void check_folder() {
  static const std::set<std::string> kAllowed = {".", "..", "in.dxf", "out.dxf", "out.del", "travo.log"};
  DIR* dir = opendir(run_dir.c_str());
  if (dir == nullptr) violated("run folder gone", run_dir);
  while (dirent* entry = readdir(dir)) {
    if (kAllowed.count(entry->d_name) == 0) violated("unexpected file written", entry->d_name);
  }
  closedir(dir);
}

// The console must end as the status says: with the completion message,
// or with the stop's error line and, for status 2, the incomplete-file
// warning. Only the end counts, since the status line shows input text.
void check_status(int status, const std::string& console) {
  static const std::string kWarning = "\nWARNING: NEW DXF FILE INCOMPLETE!\n";
  if (status < 0 || status > 2) violated("status out of range", std::to_string(status));
  std::string_view text = console;
  if (status == 0) {
    std::size_t at = text.rfind("\n\nTRAVO translation COMPLETE, ");
    if (at == std::string_view::npos || text.find('\n', at + 2) != text.size() - 1) {
      violated("status 0 without completion", console);
    }
    return;
  }
  bool warned = text.ends_with(kWarning);
  if ((status == 2) != warned) violated("incomplete-file warning does not match status", console);
  if (warned) text.remove_suffix(kWarning.size() - 1);
  std::size_t line = text.rfind('\n', text.size() - 2);
  if (!text.ends_with("\n") || line == std::string_view::npos ||
      text.substr(line + 1).find("ERROR - ") != 0) {
    violated("stop without its error line", console);
  }
}

// Both outputs store every line end as CR LF.
void check_line_ends(const std::string& file) {
  std::string text = read_whole(file);
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
    if (i == 0 || text[i - 1] != '\r') violated("line end without CR", file);
  }
}

// One whole run with the console captured in `console`, the ENTITIES
// section shared out as `parallel` says.
int translate(const std::vector<const char*>& argv, std::string& console,
              const travo::ParallelSettings& parallel = travo::ParallelSettings()) {
  travo::RunEnvironment environment = base_environment;
  environment.console.capture = &console;
  environment.parallel = parallel;
  int status = travo::run_travo(static_cast<int>(argv.size()), argv.data(), environment);
  // Only a signal from outside ends a run so (Ctrl-C, or the end of a fork
  // mode job): the run took the signal, so the fuzzer ends as it would have.
  if (status == travo::kExitInterrupted) {
    remove_run_dir();
    std::_Exit(0);
  }
  return status;
}

// The console as the screen shows it once the run has ended.
std::string final_screen(const std::string& console) {
  travo::test::TerminalScreen screen;
  screen.feed(console);
  return screen.text();
}

// The same run with the ENTITIES section shared out among threads, in
// chunks of a length the input chooses, must give the same files, status
// and final screen.
void check_shared_run(const std::vector<const char*>& argv, std::size_t size, int status,
                      const std::string& console, const std::string& create,
                      const std::string& noncompatible) {
  travo::ParallelSettings parallel;
  parallel.threads = 2;
  parallel.chunk_bytes = 1 + size % 61;
  parallel.least_bytes = 0;
  std::string shared_console;
  int shared_status = translate(argv, shared_console, parallel);
  if (shared_status != status || read_whole(path("out.dxf")) != create ||
      read_whole(path("out.del")) != noncompatible || final_screen(shared_console) != final_screen(console)) {
    violated("the run shared out among threads differs", shared_console);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  remove_folders_of_ended_processes(base);
  run_dir = base + "/" + kRunDirPrefix + std::to_string(getpid());
  remove_run_dir();
  if (mkdir(run_dir.c_str(), 0700) != 0) violated("cannot make the run folder", run_dir);
  base_environment.log.path = path("travo.log");
  base_environment.log.local_time = fixed_time;
  base_environment.console.retry_pause_ms = 0;
  // Every status is drawn, so that the console does not depend on the clock.
  base_environment.console.status_interval_ms = 0;
  std::atexit(remove_run_dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  travo::fuzz::FuzzRun run = travo::fuzz::decode_fuzz_input(data, size);
  const std::string in = path("in.dxf"), out = path("out.dxf");
  write_whole(in, run.translate_file);
  struct stat before;
  if (stat(in.c_str(), &before) != 0) violated("cannot stat", in);

  std::vector<const char*> argv = {"travo", in.c_str(), out.c_str()};
  for (const std::string& s : run.switches) argv.push_back(s.c_str());
  std::string console;
  int status = translate(argv, console);
  // A second run of the same input starts from what the first left behind;
  // the reset before each run must make it give the same result.
  const std::string create = read_whole(out), noncompatible = read_whole(path("out.del"));
  std::string console_again;
  if (translate(argv, console_again) != status || console_again != console || read_whole(out) != create ||
      read_whole(path("out.del")) != noncompatible) {
    violated("a second run of the same input differs", console_again);
  }
  check_shared_run(argv, size, status, console, create, noncompatible);

  check_status(status, console);
  struct stat after;
  if (stat(in.c_str(), &after) != 0 || after.st_mtim.tv_sec != before.st_mtim.tv_sec ||
      after.st_mtim.tv_nsec != before.st_mtim.tv_nsec || read_whole(in) != run.translate_file) {
    violated("TRANSLATE file modified", in);
  }
  check_folder();
  check_line_ends(out);
  check_line_ends(path("out.del"));
  bool noncompatible_off = size >= 2 && (data[0] & travo::fuzz::kNoNoncompatibleBit);
  if (noncompatible_off && access(path("out.del").c_str(), F_OK) == 0) {
    violated("non-compatible file written under /D", in);
  }
  if (status == 0) {
    bool binary = run.translate_file.starts_with(travo::kBinarySentinel);
    bool long_line = !binary && travo::fuzz::has_long_line(run.translate_file);
    if (const char* fault = travo::fuzz::complete_create_fault(create, "\r\n", long_line)) {
      violated(fault, create);
    }
    const std::string noncompatible_text = "\r\n" + read_whole(path("out.del"));
    if (!noncompatible_off && !std::string_view(noncompatible_text).ends_with("\r\n  0\r\nEOF\r\n")) {
      violated("non-compatible file without its end", in);
    }
  }
  for (const char* name : {"out.dxf", "out.del", "travo.log"}) unlink(path(name).c_str());
  return 0;
}
