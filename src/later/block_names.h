// The names of the blocks that a drawing's BLOCKS section has defined, as
// the CREATE file holds them.
#ifndef TRAVO_LATER_BLOCK_NAMES_H_
#define TRAVO_LATER_BLOCK_NAMES_H_

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace travo {

// Memory grows with the number of blocks, not with the drawing's size.
class BlockNames {
 public:
  void add(std::string_view name) { names_.emplace(name); }
  bool contains(std::string_view name) const { return names_.find(name) != names_.end(); }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

}  // namespace travo

#endif  // TRAVO_LATER_BLOCK_NAMES_H_
