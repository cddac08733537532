// Helpers for the tests of the later-release conversions: records built
// from a list of groups, and the groups of a converted text read back.
#ifndef TRAVO_LATER_LATER_TEST_SUPPORT_H_
#define TRAVO_LATER_LATER_TEST_SUPPORT_H_

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "later/entity_record.h"

namespace travo::test {

using GroupList = std::initializer_list<std::pair<int, std::string_view>>;

// A record holding `groups` in order.
inline EntityRecord make_record(GroupList groups) {
  EntityRecord record;
  for (const auto& [code, value] : groups) record.add(code, value);
  return record;
}

// The same groups as DXF text, as TextLaterOutput writes them.
inline std::string group_text(GroupList groups) {
  std::string text;
  for (const auto& [code, value] : groups) {
    char line[16];
    std::snprintf(line, sizeof line, "%3d\n", code);
    text += line;
    text += value;
    text += '\n';
  }
  return text;
}

// The groups of a DXF text ("%3d\n" code lines, value lines).
inline std::vector<std::pair<int, std::string>> read_groups(const std::string& text) {
  std::vector<std::pair<int, std::string>> groups;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t code_end = text.find('\n', at);
    const std::size_t value_end = text.find('\n', code_end + 1);
    if (code_end == std::string::npos || value_end == std::string::npos) break;
    groups.emplace_back(std::atoi(text.c_str() + at), text.substr(code_end + 1, value_end - code_end - 1));
    at = value_end + 1;
  }
  return groups;
}

// The entities of a DXF text, each the list of its groups (its "0" first).
inline std::vector<std::vector<std::pair<int, std::string>>> read_entities(const std::string& text) {
  std::vector<std::vector<std::pair<int, std::string>>> entities;
  for (auto& group : read_groups(text)) {
    if (group.first == 0 || entities.empty()) entities.emplace_back();
    entities.back().push_back(std::move(group));
  }
  return entities;
}

// The value of the first group `code` of `entity` as a number; `fallback`
// when it has none.
inline double group_real(const std::vector<std::pair<int, std::string>>& entity, int code, double fallback) {
  for (const auto& [c, value] : entity) {
    if (c == code) return std::strtod(value.c_str(), nullptr);
  }
  return fallback;
}

}  // namespace travo::test

#endif  // TRAVO_LATER_LATER_TEST_SUPPORT_H_
