// The translation log "travo.log": one entry per completed or stopped run.
#ifndef TRAVO_RUN_TRANSLATION_LOG_H_
#define TRAVO_RUN_TRANSLATION_LOG_H_

#include <ctime>
#include <string>
#include <string_view>

#include "stream/input_source.h"

namespace travo {

// Where the log lives and where its time comes from. Tests point these
// elsewhere.
struct LogEnvironment {
  std::string path = "travo.log";
  // The current local time; unset, the system's.
  std::tm (*local_time)() = nullptr;
};

// The timestamp of a log entry: "Tue Mar 07 03:15:42" and "am" or "pm",
// with the hour on a 12-hour clock.
std::string format_log_time(const std::tm& time);

// Appends a completion entry (no `error_text`, or an empty one) naming the
// CREATE and TRANSLATE files, or an error entry with the error text and the
// TRANSLATE name. Starts a new log with its title and rule when the log is
// empty; the check and the writing happen under the log's lock (flock),
// which the entries of other runs wait for. Returns false, silently, when
// the entry could not be written whole. A log path that names the open
// `translate_file` is never written (true is returned: no entry was due).
bool append_log(const LogEnvironment& log_environment, std::string_view translate_name,
                const std::string* create_name, std::string_view error_text,
                const InputSource* translate_file = nullptr);

}  // namespace travo

#endif  // TRAVO_RUN_TRANSLATION_LOG_H_
