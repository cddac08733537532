// Entities that the walk over a later drawing writes in their final CREATE
// form, queued in the drawing's order until the translation reaches the
// mark that stands for them in the produced text.
#ifndef TRAVO_TRANSLATION_FINAL_ENTITIES_H_
#define TRAVO_TRANSLATION_FINAL_ENTITIES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "stream/line.h"
#include "translation/options.h"
#include "translation/tables.h"

namespace travo {

// The value line of the entity that stands, in a produced text, for the
// next entry of FinalEntities: the entry's text is written in its place.
constexpr char kFinalEntitiesMark = 0x03;

inline bool is_final_entities_mark(const Line& value_line) {
  return value_line.length >= 1 && value_line.text[0] == kFinalEntitiesMark;
}

// True when the translation under `options` passes a 2D POLYLINE with its
// VERTEX and SEQEND entities, and a 3DLINE, on to the CREATE file as they
// were read but for the groups every run leaves out or renumbers: nothing
// diverted as read (/G), no group 210 to 239 making an entity not
// compatible (/UCS), and those four types known by their names (/E).
inline bool final_entities_allowed(const Options& options) {
  return options.filtered_code == -1 && !options.strict_ucs &&
         options.entity_names[kPolyline] == DEFAULT_ENTITY_NAMES[kPolyline] &&
         options.entity_names[kVertex] == DEFAULT_ENTITY_NAMES[kVertex] &&
         options.entity_names[kSeqend] == DEFAULT_ENTITY_NAMES[kSeqend] &&
         options.entity_names[k3dLine] == DEFAULT_ENTITY_NAMES[k3dLine];
}

// The entity name lines the translation shows as its status for each
// entity type of an entry: DEFAULT_ENTITY_NAMES with the newline of a line.
inline std::string_view final_entity_name_line(int type) {
  switch (type) {
    case kPolyline: return "POLYLINE\n";
    case kVertex: return "VERTEX\n";
    case kSeqend: return "SEQEND\n";
    default: return "3DLINE\n";
  }
}

class FinalEntities {
 public:
  // Entities of one type that follow one another in an entry.
  struct Run {
    int type = 0;  // index in DEFAULT_ENTITY_NAMES
    std::uint32_t count = 0;
  };
  static constexpr int kMaxRuns = 3;
  // One entry: its text, CR LF line ends, and what it stands for.
  struct Entry {
    std::size_t bytes = 0;
    // Lines of produced text the entities would have taken, every group
    // the translation leaves out included.
    std::uint64_t lines = 0;
    int run_count = 0;
    Run runs[kMaxRuns];
  };

  // Writing: room for `count` more bytes of the entry being written, at
  // the place returned; the text up to `end` is kept by keep_to.
  char* reserve(std::size_t count) {
    if (size_ + count > capacity_) grow(count);
    return text_.get() + size_;
  }
  void keep_to(const char* end) { size_ = static_cast<std::size_t>(end - text_.get()); }
  // Where the entry being written began, for its length.
  std::size_t size() const { return size_; }
  // Queues the entry whose text is what was kept since `start`.
  void add(Entry entry, std::size_t start) {
    entry.bytes = size_ - start;
    entries_.push_back(entry);
  }
  // Forgets the text kept since `start`, of an entry not added.
  void drop_since(std::size_t start) { size_ = start; }

  // Reading, in the order added.
  bool empty() const { return head_ == entries_.size(); }
  const Entry& front() const { return entries_[head_]; }
  std::string_view front_text() const { return {text_.get() + read_, entries_[head_].bytes}; }
  void pop_front() {
    read_ += entries_[head_].bytes;
    if (++head_ == entries_.size()) clear();
  }
  // Forgets the entry added last, whose mark the produced text lost.
  void pop_back() {
    size_ -= entries_.back().bytes;
    entries_.pop_back();
    if (empty()) clear();
  }
  // Forgets every entry; the storage is kept.
  void clear() {
    entries_.clear();
    head_ = 0;
    size_ = read_ = 0;
  }

 private:
  void grow(std::size_t count) {
    std::size_t capacity = capacity_ * 2 > size_ + count ? capacity_ * 2 : size_ + count + kFirstCapacity;
    std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(text.get(), text_.get(), size_);
    text_ = std::move(text);
    capacity_ = capacity;
  }
  static constexpr std::size_t kFirstCapacity = 1 << 16;

  std::unique_ptr<char[]> text_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;  // bytes written
  std::size_t read_ = 0;  // bytes of the entries taken
  std::vector<Entry> entries_;
  std::size_t head_ = 0;  // the first entry not yet taken
};

}  // namespace travo

#endif  // TRAVO_TRANSLATION_FINAL_ENTITIES_H_
