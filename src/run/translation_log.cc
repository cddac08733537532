// Appending entries to the translation log.
#include "run/translation_log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "run/file_names.h"

namespace travo {

namespace {

constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm system_local_time() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string format_log_time(const std::tm& time) {
  int hour = time.tm_hour;
  const char* mark = hour < 12 ? "am" : "pm";
  if (hour > 12) hour -= 12;
  char text[40];
  std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d%s", kWeekdays[(time.tm_wday % 7 + 7) % 7],
                kMonths[(time.tm_mon % 12 + 12) % 12], time.tm_mday, hour, time.tm_min, time.tm_sec, mark);
  return text;
}

namespace {

constexpr int kLockTries = 500;  // 5 seconds of 10 ms waits
constexpr int kLockWaitUs = 10'000;

// Takes the log's lock, waiting while other runs write their entries.
// False when it stays taken; a file system without locks is written
// unlocked.
bool lock_log(int fd) {
  for (int i = 0; i < kLockTries; ++i) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    usleep(kLockWaitUs);
  }
  return false;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t done = write(fd, text.data(), text.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

std::string log_entry(const LogEnvironment& log_environment, std::string_view translate_name,
                      const std::string* create_name, std::string_view error_text) {
  std::tm now = log_environment.local_time ? log_environment.local_time() : system_local_time();
  std::string entry;
  if (!error_text.empty()) {
    entry.append("\n").append(error_text).append(" . . with file       . . ");
  } else {
    entry.append("\n").append(create_name ? *create_name : std::string()).append(" . . translated from . . ");
  }
  entry.append(translate_name).append(",  ").append(format_log_time(now));
  return entry;
}

}  // namespace

bool append_log(const LogEnvironment& log_environment, std::string_view translate_name,
                const std::string* create_name, std::string_view error_text,
                const InputSource* translate_file) {
  const std::string& path = log_environment.path;
  if (translate_file != nullptr && is_translate_file(*translate_file, path)) {
    return true;  // never write into the drawing being read
  }
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // Under the lock, so that of runs starting a log at once only the first
  // writes its title.
  bool ok = lock_log(fd);
  struct stat st;
  ok = ok && fstat(fd, &st) == 0;
  std::string text;
  if (ok && st.st_size == 0) text.append(27, ' ').append("TRAVO.EXE TRANSLATION LOG\n").append(79, '-');
  text += log_entry(log_environment, translate_name, create_name, error_text);
  ok = ok && write_all(fd, text);
  return close(fd) == 0 && ok;
}

}  // namespace travo
