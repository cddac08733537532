// Handing out stretches of a later drawing's ENTITIES section and taking
// their text in order.
#include "later/stretch_chain.h"

#include <algorithm>
#include <utility>

namespace travo {
namespace {

// Slots beyond one for each thread, so that finished stretches can wait
// for their turn while every thread works on.
constexpr int kSpareSlots = 4;

// Room for a stretch's text in either file: a later drawing's curves grow
// many times in text.
std::size_t output_limit(std::uint64_t chunk_bytes) {
  constexpr std::size_t kLeast = 64 * 1024;
  return std::max<std::size_t>(kLeast, 32 * chunk_bytes);
}

// How far a stretch looks for its start: a start further on is better
// found by the stretch before it.
std::uint64_t search_length(std::uint64_t chunk_bytes) { return 4 * chunk_bytes + 256; }

}  // namespace

StretchChain::StretchChain(const LaterEntityThreads& threads, const LaterDrawingShare& share,
                           std::uint64_t file_size)
    : threads_(threads),
      chunk_bytes_(std::max<std::size_t>(threads.chunk_bytes, 1)),
      file_size_(file_size),
      pipeline_(threads.threads, threads.threads + kSpareSlots, [this, &share] {
        return std::make_unique<StretchWorker>(threads_.make_translator(), share);
      }) {}

void StretchChain::begin(std::uint64_t start) {
  expected_ = start;
  next_hint_ = start + chunk_bytes_;
  lines_ = 0;
}

StretchChain::Step StretchChain::take_next(TranslatedAhead& queue) {
  for (;;) {
    hand_out();
    Slot* front = chain_.front();
    EntityStretch& stretch = front->job;
    if (stretch.stop_after < expected_) {  // wholly before the text's end
      pipeline_.cancel(front);
      drop_front();
      continue;
    }
    pipeline_.wait(front);
    if (!stretch.exact && (stretch.outcome == EntityStretch::kNoStart || stretch.start != expected_)) {
      start_exactly(front, stretch.stop_after);  // a wrong guess: start where the text ends
      pipeline_.submit(front);
      continue;
    }
    if (stretch.outcome == EntityStretch::kFailed) {
      stop();
      return Step::kAlone;
    }
    TranslatedStretch& taken = queue.add();
    std::swap(taken, stretch.text);
    expected_ = stretch.end;
    lines_ += stretch.input_lines;
    bool section_end = stretch.outcome == EntityStretch::kSectionEnd;
    drop_front();
    if (!section_end) return Step::kTaken;
    stop();
    return Step::kSectionEnd;
  }
}

void StretchChain::stop() {
  for (Slot* slot : chain_) pipeline_.cancel(slot);
  while (!chain_.empty()) drop_front();
}

// Gives free slots the next stretches; with nothing under way, a stretch
// from where the text ends.
void StretchChain::hand_out() {
  if (chain_.empty()) {
    Slot* slot = pipeline_.acquire();
    start_exactly(slot, std::max(next_hint_, expected_ + chunk_bytes_));
    next_hint_ = std::max(next_hint_, slot->job.stop_after);
    queue(slot);
  }
  while (next_hint_ < file_size_) {
    Slot* slot = pipeline_.acquire();
    if (slot == nullptr) break;
    EntityStretch& stretch = slot->job;
    stretch.exact = false;
    stretch.output_limit = output_limit(chunk_bytes_);
    stretch.search_length = search_length(chunk_bytes_);
    stretch.hint = next_hint_;
    stretch.stop_after = next_hint_ + chunk_bytes_;
    next_hint_ += chunk_bytes_;
    queue(slot);
  }
}

void StretchChain::start_exactly(Slot* slot, std::uint64_t stop_after) {
  slot->job.exact = true;
  slot->job.output_limit = output_limit(chunk_bytes_);
  slot->job.start = expected_;
  slot->job.stop_after = stop_after;
}

void StretchChain::queue(Slot* slot) {
  chain_.push_back(slot);
  pipeline_.submit(slot);
}

void StretchChain::drop_front() {
  Slot* slot = chain_.front();
  pipeline_.wait(slot);
  chain_.pop_front();
  pipeline_.release(slot);
}

}  // namespace travo
