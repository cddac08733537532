// The map from a drawing's names to names that Release 9 can hold.
#include "translation/name_map.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "translation/letter_case.h"

namespace travo {
namespace {

// Appends `c` to `out` as UTF-8.
void append_utf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Writes into `key` the form of a decoded name under which names that
// differ only in case are one.
void make_key(const std::vector<char32_t>& name, std::string& key) {
  key.clear();
  for (char32_t c : name) append_utf8(upper_case(c), key);
}

// Room for the decimal digits of an unsigned number.
constexpr std::size_t kMaxDigits = 12;

// Writes `number` in decimal into `digits` and returns the text.
std::string_view number_text(unsigned number, char (&digits)[kMaxDigits]) {
  const auto end = std::to_chars(digits, digits + kMaxDigits, number).ptr;
  return std::string_view(digits, end - digits);
}

void upper_case_ascii(std::string_view name, std::string& out) {
  out.assign(name);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

NameMap::NameMap(const DrawingEncoding& encoding) : encoding_(encoding) {}

std::string_view NameMap::map(NameKind kind, std::string_view original) {
  Names& names = names_[static_cast<std::size_t>(kind)];
  if (const auto met = names.by_original.find(original); met != names.by_original.end()) {
    return met->second;
  }
  decode_text(original, encoding_, code_points_);
  make_key(code_points_, key_);
  const auto known = names.by_key.find(key_);
  const std::string_view name =
      known != names.by_key.end() ? std::string_view(known->second) : add_name(kind, names, original);
  names.by_original.emplace(original, name);
  if (name != original) renamings_.push_back({kind, std::string(original), std::string(name)});
  return name;
}

const std::string_view* NameMap::find(NameKind kind, std::string_view original) const {
  const Names& names = names_[static_cast<std::size_t>(kind)];
  const auto met = names.by_original.find(original);
  return met != names.by_original.end() ? &met->second : nullptr;
}

// Gives a name to the name whose key is in key_ and decoded form in
// code_points_, and records it.
std::string_view NameMap::add_name(NameKind kind, Names& names, std::string_view original) {
  make_candidate(kind, names, original);
  const std::string& name = names.by_key.emplace(key_, candidate_).first->second;
  names.taken.insert(name);
  return name;
}

// Leaves in candidate_ a name not yet taken for the name in code_points_.
void NameMap::make_candidate(NameKind kind, Names& names, std::string_view original) {
  const bool anonymous = kind == NameKind::block && !original.empty() && original[0] == '*';
  if (!anonymous) {
    clean_name(code_points_, candidate_);
    if (names.taken.contains(candidate_)) add_suffix(names);
  } else if (is_kept_anonymous_name(original)) {
    upper_case_ascii(original, candidate_);
    if (names.taken.contains(candidate_)) take_anonymous_number(names);
  } else {
    take_anonymous_number(names);
  }
}

// Turns the taken name in candidate_ into the first free "<name>_<n>".
void NameMap::add_suffix(Names& names) {
  const std::string base = candidate_;
  unsigned& number = names.next_suffix[base];
  do {
    char digits[kMaxDigits];
    const std::string_view suffix = number_text(++number, digits);
    candidate_.assign(base, 0, std::min(base.size(), kMaxNameLength - 1 - suffix.size()));
    candidate_ += '_';
    candidate_ += suffix;
  } while (names.taken.contains(candidate_));
}

// Sets candidate_ to the first "*U<n>" not taken.
void NameMap::take_anonymous_number(Names& names) {
  do {
    char digits[kMaxDigits];
    candidate_ = "*U";
    candidate_ += number_text(names.next_anonymous++, digits);
  } while (names.taken.contains(candidate_));
}

}  // namespace travo
