// The entities a conversion writes while one entity is offered to it,
// counted by type on their way to the walk's output, for the report.
#ifndef TRAVO_LATER_WRITTEN_ENTITIES_H_
#define TRAVO_LATER_WRITTEN_ENTITIES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "later/later_output.h"

namespace travo {

class WrittenEntities final : public LaterOutput {
 public:
  // Passes every group on to `out`, which must outlive this.
  explicit WrittenEntities(LaterOutput& out) : out_(out) {}

  void group(int code, std::string_view value) override;
  void divert(int code, std::string_view value) override;

  // Forgets what was counted; the storage is kept.
  void clear();
  // The types written since clear() and how many of each, in the order
  // first written.
  const std::pair<std::string, long>* begin() const { return types_.data(); }
  const std::pair<std::string, long>* end() const { return types_.data() + used_; }
  bool wrote() const { return used_ > 0; }
  // True when an entity was taken out since clear().
  bool diverted() const { return diverted_; }

 private:
  LaterOutput& out_;
  std::vector<std::pair<std::string, long>> types_;
  std::size_t used_ = 0;
  bool diverted_ = false;
};

}  // namespace travo

#endif  // TRAVO_LATER_WRITTEN_ENTITIES_H_
