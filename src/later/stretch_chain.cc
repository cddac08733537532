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

// A stretch spans a few entities at the least: each is walked by a walk
// made anew, and stretches shorter than an entity would all guess the same
// start and walk it again and again.
constexpr std::uint64_t kLeastStretch = 256;

// Room for a stretch's text in either file: a later drawing's curves grow
// many times in text.
std::size_t output_limit(std::uint64_t chunk_bytes) {
  constexpr std::size_t kLeast = 64 * 1024;
  return std::max<std::size_t>(kLeast, 32 * chunk_bytes);
}

std::uint64_t stretch_length(const LaterEntityThreads& threads) {
  return std::max<std::uint64_t>(threads.chunk_bytes, kLeastStretch);
}

// How far a stretch looks for its start: a start further on is better
// found by the stretch before it.
std::uint64_t search_length(std::uint64_t chunk_bytes) { return 4 * chunk_bytes + 256; }

}  // namespace

StretchChain::StretchChain(const LaterEntityThreads& threads, const LaterDrawingShare& share,
                           std::uint64_t file_size)
    : threads_(threads),
      lengths_{stretch_length(threads), output_limit(threads.chunk_bytes),
               search_length(stretch_length(threads))},
      file_size_(file_size),
      pipeline_(threads.threads, threads.threads + kSpareSlots, [this, &share] {
        return std::make_unique<StretchWorker>(threads_.make_translator(), share);
      }) {}

void StretchChain::begin(std::uint64_t start) {
  chain_.emplace(pipeline_, lengths_, start, file_size_);
  expected_ = start;
  lines_ = 0;
}

StretchChain::Step StretchChain::take_next(TranslatedAhead& queue) {
  EntityStretch* stretch = chain_->next();
  if (stretch == nullptr) {
    expected_ = chain_->expected();
    chain_.reset();
    return Step::kAlone;
  }
  TranslatedStretch& taken = queue.add();
  std::swap(taken, stretch->text);
  lines_ += stretch->input_lines;
  bool section_end = stretch->outcome == EntityStretch::kSectionEnd;
  chain_->taken();
  expected_ = chain_->expected();
  if (!section_end) return Step::kTaken;
  chain_.reset();
  return Step::kSectionEnd;
}

}  // namespace travo
