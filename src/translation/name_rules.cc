// The rules for names that Release 9 can hold.
#include "translation/name_rules.h"

#include <algorithm>
#include <cctype>

#include "translation/letter_case.h"
#include "translation/transliteration.h"

namespace travo {
namespace {

// Decides which names can stand as they are and turns other names into ones that can. The
// predicates test a name as bytes, while clean_name works on decoded characters and passes each
// through append_clean, stopping at the length limit. The labels are indexed by the value of
// NameKind, so their order must follow that enum.
constexpr std::string_view kNameKindLabels[kNameKindCount] = {"LAYER", "LTYPE", "STYLE", "VIEW", "BLOCK"};

bool is_name_character(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '-' || c == '_';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

// True when `name` begins with `prefix`, compared without regard to case.
bool starts_with_any_case(std::string_view name, std::string_view prefix) {
  // std::equal reads as many characters of `name` as `prefix` has, so a shorter name must be
  // turned away first.
  if (name.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
  });
}

// Appends what stands for `c` in a cleaned name.
void append_clean(char32_t c, std::string& out) {
  const char32_t upper = upper_case(c);
  if (is_name_character(upper)) {
    // The capital is tried first, so 'e' gives 'E' directly. U+00E9 has a capital outside ASCII
    // and falls through to its spelling, "E".
    out += static_cast<char>(upper);
  } else if (std::string_view spelling = ascii_spelling(c); !spelling.empty()) {
    out += spelling;
  } else {
    out += '_';
  }
}

}  // namespace

std::string_view name_kind_label(NameKind kind) { return kNameKindLabels[static_cast<std::size_t>(kind)]; }

bool is_valid_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
    return is_name_character(static_cast<unsigned char>(c));
  });
}

bool is_kept_anonymous_name(std::string_view name) {
  // all_digits is true for empty text, so the minimum of 3 is what demands a digit: "*D" fails
  // here.
  if (name.size() < 3 || name.size() > kMaxNameLength || name[0] != '*') return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[1])));
  return (letter == 'D' || letter == 'U' || letter == 'X') && all_digits(name.substr(2));
}

bool is_layout_block_name(std::string_view name) {
  for (std::string_view layout : {"*MODEL_SPACE", "*PAPER_SPACE"}) {
    // Nothing after the prefix also passes, as all_digits accepts empty text. The '$' forms below
    // must match in full length.
    if (starts_with_any_case(name, layout) && all_digits(name.substr(layout.size()))) return true;
  }
  for (std::string_view layout : {"$MODEL_SPACE", "$PAPER_SPACE"}) {
    if (name.size() == layout.size() && starts_with_any_case(name, layout)) return true;
  }
  return false;
}

void clean_name(std::span<const char32_t> name, std::string& out) {
  out.clear();
  for (char32_t c : name) {
    append_clean(c, out);
    if (out.size() >= kMaxNameLength) break;
  }
  // A two-letter spelling can overshoot: 30 characters and "SS" make 32, cut to 31.
  if (out.size() > kMaxNameLength) out.resize(kMaxNameLength);
  if (out.empty()) out.push_back('_');
}

}  // namespace travo
