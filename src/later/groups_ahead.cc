// Groups of a later-release drawing read ahead of the walk.
#include "later/groups_ahead.h"

#include <string>
#include <utility>

namespace travo {
namespace {

constexpr int kBatches = 4;
// A batch ends at this many groups or this much value text, whichever
// comes first, so that what the batches hold stays small.
constexpr std::size_t kBatchGroups = 1024;
constexpr std::size_t kBatchTextBytes = 256 * 1024;
// A value string that grew past this for a long value is let go once
// taken, rather than kept for the groups after it.
constexpr std::size_t kKeptValueBytes = 64 * 1024;

}  // namespace

GroupsAhead::GroupsAhead(DrawingGroups& groups) : groups_(groups), ring_(kBatches) {
  for (Batch& batch : ring_) batch.groups.resize(kBatchGroups);
  thread_ = std::thread([this] { read_ahead(); });
}

GroupsAhead::~GroupsAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// The thread fills the batches in ring order; a batch is its own while
// fewer than all are full, since the walk holds only full ones.
void GroupsAhead::read_ahead() {
  std::size_t filling = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || full_ < kBatches; });
      if (stopping_) return;
    }
    bool more = fill(ring_[filling]);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++full_;
    }
    changed_.notify_all();
    if (!more) return;
    filling = (filling + 1) % ring_.size();
  }
}

bool GroupsAhead::fill(Batch& batch) {
  batch.size = 0;
  batch.thrown = nullptr;
  std::size_t text_bytes = 0;
  try {
    while (batch.size < batch.groups.size() && text_bytes < kBatchTextBytes) {
      Group& group = batch.groups[batch.size];
      groups_.read(group);
      text_bytes += group.held_bytes();
      ++batch.size;
    }
  } catch (...) {
    batch.thrown = std::current_exception();
    return false;
  }
  return true;
}

void GroupsAhead::next_batch() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (holding_) {
    --full_;
    reading_ = (reading_ + 1) % ring_.size();
    holding_ = false;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return full_ > 0; });
  holding_ = true;
  taken_ = 0;
}

void GroupsAhead::read(Group& group) {
  for (;;) {
    if (holding_) {
      Batch& batch = ring_[reading_];
      if (taken_ < batch.size) break;
      if (batch.thrown != nullptr) std::rethrow_exception(batch.thrown);
    }
    next_batch();
  }
  Group& ahead = ring_[reading_].groups[taken_++];
  group.take_from(ahead);
  ahead.shrink_text(kKeptValueBytes);
}

}  // namespace travo
