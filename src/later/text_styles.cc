// The width factors of text styles, looked up by name.
#include "later/text_styles.h"

#include <cmath>

namespace travo {
namespace {

// Keeps width factors in a list searched from the front. add and width_factor both match names
// through same_name, so names that differ only in ASCII case share one entry.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

void TextStyleWidths::add(std::string_view name, double width_factor) {
  for (auto& [known, factor] : styles_) {
    if (same_name(known, name)) {
      factor = width_factor;
      return;
    }
  }
  styles_.emplace_back(std::string(name), width_factor);
}

double TextStyleWidths::width_factor(std::string_view name) const {
  for (const auto& [known, factor] : styles_) {
    // A factor is stored as given and judged only here: 0, -2 or NaN reads as 1.0.
    if (same_name(known, name)) return std::isfinite(factor) && factor > 0 ? factor : 1.0;
  }
  return 1.0;
}

}  // namespace travo
