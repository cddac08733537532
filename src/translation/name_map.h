// Gives every name of a drawing a name that Release 9 can hold, the same
// one wherever the name appears.
#ifndef TRAVO_TRANSLATION_NAME_MAP_H_
#define TRAVO_TRANSLATION_NAME_MAP_H_

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "translation/name_rules.h"
#include "translation/text_decoding.h"

namespace travo {

// One name that the translation changed, for the non-compatible file.
struct NameRenaming {
  NameKind kind;
  std::string original;  // As the drawing holds it.
  std::string renamed;
};

// The names of one drawing, kind by kind. Names are compared as AutoCAD
// compares them, without regard to case: "Wall" and "WALL" are one name.
// Memory grows with the number of distinct names, not with how often a
// name is used.
class NameMap {
 public:
  // `encoding` is that of the drawing whose names are mapped.
  explicit NameMap(const DrawingEncoding& encoding = DrawingEncoding());
  NameMap(const NameMap&) = delete;
  NameMap& operator=(const NameMap&) = delete;

  // Returns the name that stands for `original` (a string value as the
  // drawing holds it) in the CREATE file: the same every time for the same
  // name, and one that no other name of the same kind gets. A valid name is
  // its own name unless an earlier name took it. Any other name becomes its
  // clean_name (so "Wall" becomes "WALL", as "WALL" itself stays). A name
  // already taken gets the first free suffix "_1", "_2" ..., the name cut
  // to make room within 31 characters. Block names that begin with '*' are
  // anonymous blocks: the kept forms (is_kept_anonymous_name) stay as they
  // are, upper-cased, and any other, or a kept one already taken, becomes
  // "*U" with the first number not taken. Layout blocks
  // (is_layout_block_name) are the caller's to move out; given here, they
  // get a "*U" number too. The view stays valid as long as the map.
  std::string_view map(NameKind kind, std::string_view original);

  // The name that map gave `original` (the same spelling), or nullptr when
  // map has not been asked for it; changes nothing, so that threads may
  // look names up at once while the map is left as it is.
  const std::string_view* find(NameKind kind, std::string_view original) const;

  // Every spelling of a name that map changed, in the order of the first
  // call for it.
  const std::vector<NameRenaming>& renamings() const { return renamings_; }

 private:
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  template <typename Value>
  using StringMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;

  // The names of one kind.
  struct Names {
    // Each name, upper-cased, with the name that stands for it.
    StringMap<std::string> by_key;
    // Each spelling met, with the name that stands for it (held in by_key).
    StringMap<std::string_view> by_original;
    // Every name given out.
    std::unordered_set<std::string_view> taken;
    // For a name that was taken, the suffix number to try next.
    StringMap<unsigned> next_suffix;
    // The number to try next for an anonymous block.
    unsigned next_anonymous = 1;
  };

  std::string_view add_name(NameKind kind, Names& names, std::string_view original);
  void make_candidate(NameKind kind, Names& names, std::string_view original);
  void add_suffix(Names& names);
  void take_anonymous_number(Names& names);

  DrawingEncoding encoding_;
  std::array<Names, kNameKindCount> names_;
  std::vector<NameRenaming> renamings_;
  // Working storage, kept from call to call.
  std::vector<char32_t> code_points_;
  std::string key_;
  std::string candidate_;
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_NAME_MAP_H_
