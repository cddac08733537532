// The width factors of a drawing's text styles, by name, for estimating how
// wide the lines of an MTEXT are drawn.
#ifndef TRAVO_LATER_TEXT_STYLES_H_
#define TRAVO_LATER_TEXT_STYLES_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace travo {

class TextStyleWidths {
 public:
  // Records the width factor (STYLE group 41) of the style `name`; a later
  // entry of the same name replaces an earlier one.
  void add(std::string_view name, double width_factor);

  // The width factor of the style `name`, names compared without regard to
  // the case of ASCII letters; 1 for a style not recorded, or one whose
  // factor is not a positive finite number.
  double width_factor(std::string_view name) const;

  void clear() { styles_.clear(); }

 private:
  // A drawing holds a few styles; they are searched one after the other.
  std::vector<std::pair<std::string, double>> styles_;
};

// Whether two names are the same without regard to the case of ASCII letters.
bool same_name(std::string_view a, std::string_view b);

}  // namespace travo

#endif  // TRAVO_LATER_TEXT_STYLES_H_
