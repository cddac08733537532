// Appending entries to the translation log.
#include "run/translation_log.h"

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

void append_log(const LogEnvironment& log_environment, std::string_view translate_name,
                const std::string* create_name, std::string_view error_text,
                const InputSource* translate_file) {
  const std::string& path = log_environment.path;
  if (translate_file != nullptr && is_translate_file(*translate_file, path))
    return;  // never write into the drawing being read
  bool is_new = true;
  if (std::FILE* probe = std::fopen(path.c_str(), "r")) {
    is_new = false;
    std::fclose(probe);
  }
  std::FILE* log = std::fopen(path.c_str(), "a");
  if (log == nullptr) return;
  if (is_new) {
    std::fputs("                           TRAVO.EXE TRANSLATION LOG\n", log);
    for (int i = 0; i < 79; ++i) std::fputc('-', log);
  }
  std::tm now = log_environment.local_time ? log_environment.local_time() : system_local_time();
  std::string stamp = format_log_time(now);
  std::string entry;
  if (!error_text.empty()) {
    entry.append("\n").append(error_text).append(" . . with file       . . ");
  } else {
    entry.append("\n").append(create_name ? *create_name : std::string()).append(" . . translated from . . ");
  }
  entry.append(translate_name).append(",  ").append(stamp);
  std::fwrite(entry.data(), 1, entry.size(), log);
  std::fclose(log);
}

}  // namespace travo
