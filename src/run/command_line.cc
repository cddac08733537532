// Switch parsing and the choice of file names from the command line.
#include "run/command_line.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "run/file_names.h"
#include "stream/format.h"
#include "stream/integer_text.h"
#include "translation/options.h"
#include "translation/tables.h"

namespace travo {
namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Reads ":%d" at `p`: a colon, then an optionally signed decimal integer
// (blanks before it skipped). Returns false when there is no number.
bool read_colon_number(const char* p, long* value) {
  if (*p != ':') return false;
  const char* digits_end;
  long n = parse_decimal(p + 1, p + std::strlen(p), LeadingSpace::kWhiteSpace, kNumberCap, &digits_end);
  if (digits_end == nullptr) return false;
  *value = n;
  return true;
}

// Reads ":%f" at `p`: a colon, then a decimal real (blanks before it
// skipped; reading stops at the first character that is not part of it).
// Returns false when there is no number or it is not finite.
bool read_colon_real(const char* p, double* value) {
  if (*p != ':') return false;
  char* end = nullptr;
  const double n = std::strtod(p + 1, &end);
  if (end == p + 1 || !std::isfinite(n)) return false;
  *value = n;
  return true;
}

// Reads ":%s" at `p`: a colon, then the following run of non-blanks.
std::string read_colon_word(const char* p) {
  if (*p != ':') return {};
  ++p;
  while (is_space(*p)) ++p;
  const char* start = p;
  while (*p != '\0' && !is_space(*p)) ++p;
  return std::string(start, static_cast<std::size_t>(p - start));
}

void remove_entity_name(Options& options, const std::string& name) {
  if (name.empty()) return;
  int index = find_name(kEntityNameCount, name, options.entity_names.data());
  if (index >= 0) options.entity_names[index] = "***";
}

void apply_switch(Options& options, std::string word) {
  if (word.size() < 2) return;
  word[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
  const char* after_letter = word.c_str() + 2;
  long number;
  double real;
  switch (word[1]) {
    case 'C': options.write_remarks = false; break;
    case 'D': options.noncompatible_enabled = false; break;
    case 'E': remove_entity_name(options, read_colon_word(after_letter)); break;
    case 'F':
      if (read_colon_number(after_letter, &number) && number >= 0 && number <= kMaxRealPrecision) {
        options.real_precision = static_cast<int>(number);
      }
      break;
    case 'G':
      if (read_colon_number(after_letter, &number)) options.filtered_code = static_cast<int>(number);
      break;
    case 'L': options.log_enabled = false; break;
    case 'T':
      if (read_colon_real(after_letter, &real) && real >= 0) options.chord_tolerance = real;
      break;
    case 'U':
      if (word.size() >= 4 && std::toupper(static_cast<unsigned char>(word[2])) == 'C' &&
          std::toupper(static_cast<unsigned char>(word[3])) == 'S') {
        options.strict_ucs = true;
      }
      break;
    case 'V':
      if (word.size() >= 4 && word[2] == '2' && word[3] == '6') {
        options.release_text = "2.6";
        options.target_release = 26;
        options.header_strip_count = 27;
      }
      break;
    default: break;
  }
}

}  // namespace

bool is_switch_word(const char* word) { return word[0] == '/' && std::strchr(word + 1, '/') == nullptr; }

CommandAction requested_action(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view word = argv[i];
    if (word == "--") break;
    if (word == "--help" || word == "-h" || word == "/?") return CommandAction::kHelp;
    if (word == "--version") return CommandAction::kVersion;
  }
  return CommandAction::kTranslate;
}

int parse_arguments(int argc, const char* const* argv, Options& options, FileNames& names) {
  options.release_text = "9";
  int result = 0;
  bool switches_ended = false;
  for (int i = 1; i < argc; ++i) {
    const char* word = argv[i];
    if (!switches_ended && std::strcmp(word, "--") == 0) {
      switches_ended = true;
      continue;
    }
    if (!switches_ended && is_switch_word(word)) {
      apply_switch(options, word);
      continue;
    }
    if (names.translate_name.empty()) {
      names.translate_name = word;
      result = 255;
    } else if (names.create_name.empty()) {
      names.create_name = word;
    }
  }
  return result;
}

}  // namespace travo
