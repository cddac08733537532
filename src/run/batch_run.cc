// Batch mode: the plan, the worker threads, the line of each drawing, the
// progress bar and the summary.
#include "run/batch_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "run/batch_plan.h"
#include "run/command_line.h"
#include "run/drawing_report.h"
#include "run/file_identity.h"
#include "run/file_names.h"
#include "run/interruption.h"
#include "run/run_driver.h"
#include "sections/usable_processors.h"
#include "stream/mutex.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

constexpr int kProgressColumns = 30;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The settings every drawing of the batch shares.
struct BatchSettings {
  Options options;
  std::vector<std::string> switches;
  RunEnvironment environment;
  std::vector<FileIdentity> inputs;
};

// The lines of the drawings done and the progress bar under them, written
// by whichever worker finishes a drawing.
class BatchConsole {
 public:
  BatchConsole(std::size_t files, std::uint64_t bytes, bool capture_only, std::string* capture)
      : files_(files),
        bytes_(bytes),
        terminal_(!capture_only && isatty(STDOUT_FILENO) == 1),
        capture_(capture) {}

  void drawing_done(const BatchDrawing& drawing, const DrawingReport& report) TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    ++files_done_;
    bytes_done_ += drawing.bytes;
    try {
      std::string line = drawing_line(drawing, report);
      if (terminal_) line = "\r\x1b[K" + line + progress_bar();
      write(line);
    } catch (const std::bad_alloc&) {
      write_short_line(drawing, report);
    }
  }

  void finish(const std::string& summary) TRAVO_EXCLUDES(mutex_) {
    MutexLock lock(mutex_);
    write((terminal_ ? "\r\x1b[K" : "") + summary);
  }

 private:
  static std::string drawing_line(const BatchDrawing& drawing, const DrawingReport& report) {
    std::string line = drawing.input + ": " + report.outcome;
    if (!report.message.empty()) line += " (" + report.message + ")";
    line += ", " + std::to_string(report.entities_to_create()) + " entities to " + drawing.output;
    if (!report.noncompatible_name.empty()) {
      line += ", " + std::to_string(report.entities_to_noncompatible()) + " to " + report.noncompatible_name;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, ", %.2f s\n", report.seconds);
    return line + seconds;
  }

  // The drawing's line where no memory is left to make it: the names and
  // the outcome, cut to what a buffer on the stack holds, written at once.
  void write_short_line(const BatchDrawing& drawing, const DrawingReport& report) TRAVO_REQUIRES(mutex_) {
    char line[1024];
    int n = std::snprintf(line, sizeof line, "%s%s: %s%s%s%s, %ld entities to %s, %.2f s\n",
                          terminal_ ? "\r\x1b[K" : "", drawing.input.c_str(), report.outcome.c_str(),
                          report.message.empty() ? "" : " (", report.message.c_str(),
                          report.message.empty() ? "" : ")", report.entities_to_create(),
                          drawing.output.c_str(), report.seconds);
    if (n < 0) return;
    std::size_t length = std::min(static_cast<std::size_t>(n), sizeof line - 1);
    if (capture_ != nullptr) {
      try {
        capture_->append(line, length);
      } catch (const std::bad_alloc&) {
      }
      return;
    }
    std::fwrite(line, 1, length, stdout);
    std::fflush(stdout);
  }

  // "[#####.....]  12/200 files, 3.4 of 10.0 MB", with no line end.
  std::string progress_bar() const TRAVO_REQUIRES(mutex_) {
    double part = bytes_ > 0 ? static_cast<double>(bytes_done_) / static_cast<double>(bytes_)
                             : static_cast<double>(files_done_) / static_cast<double>(files_);
    int filled = std::clamp(static_cast<int>(part * kProgressColumns), 0, kProgressColumns);
    char bar[kProgressColumns + 1] = {};
    for (int i = 0; i < kProgressColumns; ++i) bar[i] = i < filled ? '#' : '.';
    char text[160];
    std::snprintf(text, sizeof text, "[%s] %zu/%zu files, %.1f of %.1f MB", bar, files_done_, files_,
                  static_cast<double>(bytes_done_) / 1e6, static_cast<double>(bytes_) / 1e6);
    return text;
  }

  void write(const std::string& text) TRAVO_REQUIRES(mutex_) {
    if (capture_ != nullptr) {
      capture_->append(text);
      return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }

  const std::size_t files_;
  const std::uint64_t bytes_;
  const bool terminal_;
  std::string* const capture_;
  Mutex mutex_;
  std::size_t files_done_ TRAVO_GUARDED_BY(mutex_) = 0;
  std::uint64_t bytes_done_ TRAVO_GUARDED_BY(mutex_) = 0;
};

// The error of a drawing whose output would be written over a drawing of
// the batch, or an empty text.
std::string overwrite_error(const BatchSettings& settings, const BatchDrawing& drawing) {
  FileIdentity create = identity_of_path(drawing.output);
  FileIdentity noncompatible = identity_of_path(noncompatible_name_for(drawing.output));
  for (const FileIdentity& input : settings.inputs) {
    if (same_file(create, input)) return "CREATE file is a drawing of the batch.";
    if (settings.options.noncompatible_enabled && same_file(noncompatible, input))
      return "Non-compatible file is a drawing of the batch.";
  }
  return {};
}

// Translates one drawing with no console of its own: what it would show
// is kept aside, and its outcome goes to `report`.
void translate_one(const BatchSettings& settings, const BatchDrawing& drawing, DrawingReport& report) {
  report.switches = settings.switches;
  report.translate_name = drawing.input;
  report.create_name = drawing.output;
  std::string refusal = overwrite_error(settings, drawing);
  if (!refusal.empty()) {
    report.outcome = "refused";
    report.message = refusal;
    return;
  }
  std::error_code error;
  fs::create_directories(fs::path(drawing.output).parent_path(), error);
  std::string shown;
  RunEnvironment environment = settings.environment;
  environment.console.capture = &shown;
  Console console(environment.console);
  FileNames names;
  names.translate_name = drawing.input;
  names.create_name = drawing.output;
  names.fallback_create_name = false;
  translate_drawing(settings.options, names, environment, console, &report);
}

// Runs the drawings on `jobs` threads, each taking the next drawing not
// yet taken until none is left or a signal was noted.
void run_drawings(const BatchSettings& settings, const BatchPlan& plan, int jobs, BatchConsole& console,
                  std::vector<DrawingReport>& reports) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (;;) {
      std::size_t i = next.fetch_add(1);
      if (i >= plan.drawings.size() || interruption_noted()) return;
      // A drawing's translation reports memory that runs out as its own
      // stop; memory that runs out around it stops that drawing alike.
      try {
        translate_one(settings, plan.drawings[i], reports[i]);
      } catch (const std::bad_alloc&) {
        reports[i].outcome = "stopped";
        reports[i].message = "Out of memory";
      }
      try {
        console.drawing_done(plan.drawings[i], reports[i]);
      } catch (const std::bad_alloc&) {
      }
    }
  };
  std::vector<std::thread> threads;
  int count = std::min<int>(jobs, static_cast<int>(plan.drawings.size()));
  // A system that refuses more threads, or the memory for them, leaves the
  // batch with fewer.
  threads.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
  try {
    for (int i = 1; i < count; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  work();
  for (std::thread& thread : threads) thread.join();
}

// The switches and the names among the words.
void split_words(const std::vector<const char*>& words, BatchSettings& settings,
                 std::vector<std::string>& names) {
  bool names_only = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view word = words[i];
    if (!names_only && word == "--") {
      names_only = true;
    } else if (!names_only && is_switch_word(words[i])) {
      settings.switches.emplace_back(word);
    } else {
      names.emplace_back(word);
    }
  }
  FileNames ignored;
  parse_arguments(static_cast<int>(words.size()), words.data(), settings.options, ignored);
}

// Why the words cannot make a batch, or an empty text: one non-compatible
// name cannot serve many drawings, nor standard input be one of them.
std::string misuse_of(const LongOptions& options, const std::vector<std::string>& names) {
  if (!options.del.empty()) return "--del cannot be used with --out-dir.";
  for (const std::string& name : names) {
    if (name == kStandardStreamName) return "Standard input cannot be a drawing of a batch.";
  }
  return {};
}

int refuse_batch(const RunEnvironment& environment, const std::string& error) {
  std::string text = "ERROR - " + error + "\n";
  if (environment.console.capture != nullptr) {
    environment.console.capture->append(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  return kExitStopped;
}

std::string summary_of(const std::vector<DrawingReport>& reports, std::size_t started, double seconds) {
  std::size_t completed = 0;
  for (const DrawingReport& report : reports) {
    completed += !report.translate_name.empty() && report.outcome == "completed";
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "%zu drawings: %zu completed, %zu not completed, %zu not started, %.2f s\n", reports.size(),
                completed, started - completed, reports.size() - started, seconds);
  return text;
}

}  // namespace

int run_batch(const LongOptions& options, const RunEnvironment& environment) {
  auto start = std::chrono::steady_clock::now();
  BatchSettings settings;
  std::vector<std::string> names;
  split_words(options.words, settings, names);
  std::string misuse = misuse_of(options, names);
  if (!misuse.empty()) return refuse_batch(environment, misuse);
  BatchPlan plan =
      plan_batch(names, options.out_dir, options.recursive, settings.options.noncompatible_enabled);
  if (!plan.error.empty()) return refuse_batch(environment, plan.error);
  std::error_code error;
  fs::create_directories(options.out_dir, error);
  if (!fs::is_directory(options.out_dir, error)) {
    return refuse_batch(environment, "Cannot make output folder " + options.out_dir + ".");
  }
  settings.environment = environment;
  settings.environment.log.path = (fs::path(options.out_dir) / "travo.log").string();
  for (const BatchDrawing& drawing : plan.drawings)
    settings.inputs.push_back(identity_of_path(drawing.input));
  std::uint64_t bytes = 0;
  for (const BatchDrawing& drawing : plan.drawings) bytes += drawing.bytes;
  BatchConsole console(plan.drawings.size(), bytes, environment.console.capture != nullptr,
                       environment.console.capture);
  std::vector<DrawingReport> reports(plan.drawings.size());
  CaughtEndingSignals caught_signals;
  int jobs = options.jobs > 0 ? options.jobs : usable_processors();
  run_drawings(settings, plan, jobs, console, reports);
  std::size_t started = 0, completed = 0;
  for (const DrawingReport& report : reports) {
    started += !report.translate_name.empty();
    completed += report.outcome == "completed" && !report.translate_name.empty();
  }
  console.finish(summary_of(reports, started, seconds_since(start)));
  if (!options.report.empty()) {
    std::vector<const DrawingReport*> runs;
    for (const DrawingReport& report : reports) {
      if (!report.translate_name.empty()) runs.push_back(&report);
    }
    if (!write_report(options.report, runs)) {
      std::fprintf(stderr, "WARNING - report could not be written to %s\n", options.report.c_str());
    }
  }
  if (interruption_noted()) return kExitInterrupted;
  return completed == plan.drawings.size() ? 0 : kExitSomeFailed;
}

}  // namespace travo
