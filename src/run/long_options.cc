// Reading --out-dir, --jobs, --recursive, --report and --del.
#include "run/long_options.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace travo {
namespace {

constexpr int kMaxJobs = 256;

// The value of an option given as "--name VALUE" or "--name=VALUE", with
// `i` left on the last word used; null when there is none.
const char* option_value(int argc, const char* const* argv, int& i, std::string_view name) {
  std::string_view word = argv[i];
  if (word.size() > name.size() && word.substr(0, name.size()) == name && word[name.size()] == '=') {
    return argv[i] + name.size() + 1;
  }
  if (word != name) return nullptr;
  if (i + 1 >= argc) return "";
  return argv[++i];
}

bool parse_jobs(const char* text, int& jobs) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 1 || n > kMaxJobs) return false;
  jobs = static_cast<int>(n);
  return true;
}

// Takes one long option at argv[i]; false when the word is none.
bool take_option(int argc, const char* const* argv, int& i, LongOptions& options, std::string& error) {
  static constexpr struct {
    std::string_view name;
    std::string LongOptions::*field;
  } kNamed[] = {
      {"--out-dir", &LongOptions::out_dir}, {"--report", &LongOptions::report}, {"--del", &LongOptions::del}};
  for (const auto& named : kNamed) {
    if (const char* value = option_value(argc, argv, i, named.name)) {
      if (*value == '\0') error = std::string(named.name) + " needs a name.";
      options.*named.field = value;
      return true;
    }
  }
  if (const char* value = option_value(argc, argv, i, "--jobs")) {
    if (!parse_jobs(value, options.jobs)) error = "--jobs needs a number from 1 to 256.";
    return true;
  }
  if (std::strcmp(argv[i], "--recursive") == 0) {
    options.recursive = true;
    return true;
  }
  if (std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0') {
    error = std::string("Unknown option ") + argv[i] + ".";
    return true;
  }
  return false;
}

}  // namespace

std::string take_long_options(int argc, const char* const* argv, LongOptions& options) {
  std::string error;
  options.words.assign(argv, argv + (argc > 0 ? 1 : 0));
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    if (!options_ended && std::strcmp(argv[i], "--") == 0) options_ended = true;
    if (options_ended || !take_option(argc, argv, i, options, error)) options.words.push_back(argv[i]);
    if (!error.empty()) return error;
  }
  return error;
}

}  // namespace travo
