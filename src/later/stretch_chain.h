// The walk's side of the threads that walk and translate stretches of a
// later drawing's ENTITIES section ahead: handing out stretches, and taking
// their text in the drawing's order.
#ifndef TRAVO_LATER_STRETCH_CHAIN_H_
#define TRAVO_LATER_STRETCH_CHAIN_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "later/entity_stretch.h"
#include "stream/job_pipeline.h"
#include "stream/ordered_chain.h"
#include "translation/translated_ahead.h"

namespace travo {

// What each thread holds: the translator made for it.
class StretchWorker {
 public:
  StretchWorker(std::unique_ptr<StretchTranslator> translator, const LaterDrawingShare& share)
      : translator_(std::move(translator)), share_(share) {}
  void run(EntityStretch& stretch, const std::atomic<bool>& cancelled) {
    translator_->translate(share_, stretch, cancelled);
  }
  static void skip(EntityStretch& stretch) { stretch.outcome = EntityStretch::kFailed; }

 private:
  std::unique_ptr<StretchTranslator> translator_;
  const LaterDrawingShare& share_;
};

class StretchChain {
 public:
  // `share` must outlive the chain; `file_size` is the drawing's size.
  StretchChain(const LaterEntityThreads& threads, const LaterDrawingShare& share, std::uint64_t file_size);
  StretchChain(const StretchChain&) = delete;
  StretchChain& operator=(const StretchChain&) = delete;

  bool has_threads() const { return pipeline_.has_threads(); }

  // Hands out stretches from `start`, where the walk stands at an entity
  // outside any sequence.
  void begin(std::uint64_t start);

  enum class Step {
    kTaken,       // a stretch's text was added to the queue; more follow
    kSectionEnd,  // the same, and the section's closing group is next
    kAlone,       // the walk must go on by itself from expected()
  };
  // Waits for the stretch that starts where the text taken so far ends and
  // adds its text to `queue`. Stops the threads' work on every outcome but
  // kTaken.
  Step take_next(TranslatedAhead& queue);

  // Where the text taken so far ends, and the drawing's lines up to there
  // since begin().
  std::uint64_t expected() const { return expected_; }
  std::uint64_t lines_taken() const { return lines_; }

 private:
  using Pipeline = JobPipeline<EntityStretch, StretchWorker>;

  const LaterEntityThreads threads_;  // before pipeline_: its threads use it
  const ChainLengths lengths_;
  const std::uint64_t file_size_;
  Pipeline pipeline_;
  std::optional<OrderedChain<EntityStretch, StretchWorker>> chain_;
  std::uint64_t expected_ = 0;
  std::uint64_t lines_ = 0;
};

}  // namespace travo

#endif  // TRAVO_LATER_STRETCH_CHAIN_H_
