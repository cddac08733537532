// What names of layers, linetypes, text styles, views and blocks Release 9
// can hold, and how other names are made into such names.
#ifndef TRAVO_TRANSLATION_NAME_RULES_H_
#define TRAVO_TRANSLATION_NAME_RULES_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace travo {

// The longest name Release 9 holds.
inline constexpr std::size_t kMaxNameLength = 31;

// The kinds of names; each kind is a space of its own.
enum class NameKind { layer, linetype, text_style, view, block };
inline constexpr std::size_t kNameKindCount = 5;

// The table that holds names of `kind`: "LAYER", "LTYPE", "STYLE", "VIEW"
// or "BLOCK".
std::string_view name_kind_label(NameKind kind);

// True for a name that Release 9 holds as it is: 1 to 31 characters of
// A-Z, 0-9, '$', '-' and '_'.
bool is_valid_name(std::string_view name);

// True for the anonymous block names that Release 9 keeps: '*', then D, U
// or X in either case, then one or more digits, 31 characters at most.
bool is_kept_anonymous_name(std::string_view name);

// True for the name of a block that holds a layout rather than a drawing's
// own block: "*Model_Space" and "*Paper_Space" in any case, with or without
// digits after, and the "$MODEL_SPACE" and "$PAPER_SPACE" of R11 and R12.
bool is_layout_block_name(std::string_view name);

// Writes into `out` (cleared first) a valid name made from `name`: small
// letters as capitals, Latin letters with marks or ligatures spelled in
// ASCII (U+00E9 as "E", U+00DF as "SS"), every other character outside the
// valid set as '_', cut to kMaxNameLength. An empty name becomes "_".
void clean_name(std::span<const char32_t> name, std::string& out);

}  // namespace travo

#endif  // TRAVO_TRANSLATION_NAME_RULES_H_
