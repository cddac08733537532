// The threads that translate chunks of the ENTITIES section, and the run's
// side: handing out chunks and taking their output in order.
#include "sections/parallel_entities.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string_view>

#include "sections/chunk_boundary.h"
#include "sections/entity_chunk.h"
#include "sections/entity_dispatcher.h"
#include "sections/usable_processors.h"
#include "stream/fatal_stop.h"
#include "stream/job_pipeline.h"
#include "stream/ordered_chain.h"

namespace travo {

namespace {

// Slots beyond one for each thread, so that finished chunks can wait for
// their turn, and chunks taken wait to be written (kMostHeld), while every
// thread works on.
constexpr int kSpareSlots = 6;

// The run writes the CREATE text of the chunks it takes in long writes: of
// as many chunks as are done one after another, up to these; the chunks
// held keep their slots until then.
constexpr std::size_t kMostHeld = kSpareSlots - 1;
constexpr std::size_t kHeldBytes = 1024 * 1024;
static_assert(kMostHeld <= OutputChannel::kMostTextsAtOnce);

// How long a thread that finds no chunk to translate, and the run waiting
// for the next chunk, spin before they sleep: a chunk takes its thread some
// hundreds of microseconds, and the run hands them out every few tens.
constexpr std::chrono::microseconds kWorkSpin{50};
constexpr std::chrono::microseconds kDoneSpin{50};

// The longest stretch the run translates alone before it tries chunks again.
constexpr std::uint64_t kLongestAlone = 16 * 1024 * 1024;

// What each thread holds for its life: one translation of its own, kept
// from chunk to chunk so that its buffers stay allocated.
class ChunkTranslator {
 public:
  ChunkTranslator(const InputSource& source, bool binary_input, const Options& options)
      : source_(source), binary_input_(binary_input), t_(options, status_) {}

  void run(EntityChunk& chunk, const std::atomic<bool>& cancelled) {
    translate_chunk(t_, status_, source_, binary_input_, chunk, cancelled);
  }
  static void skip(EntityChunk& chunk) { chunk.outcome = EntityChunk::kFailed; }

 private:
  const InputSource& source_;
  const bool binary_input_;
  KeptStatus status_;
  Translation t_;
};

using ChunkPipeline = JobPipeline<EntityChunk, ChunkTranslator>;

// Room for a chunk's text in either file: its stretch, grown as binary
// input grows in text, with the entity that ends it.
std::size_t output_limit(std::uint64_t chunk_bytes) {
  constexpr std::size_t kLeast = 4 * 1024;
  return std::max<std::size_t>(kLeast, 4 * chunk_bytes);
}

// How far a chunk looks for its start: a start further on is better found
// by the chunk before it, which translates up to there anyway.
std::uint64_t search_length(std::uint64_t chunk_bytes) { return 4 * chunk_bytes + 256; }

bool worth_threads(Translation& t, const ParallelSettings& settings) {
  const InputSource& source = t.reader.translate_file;
  // A diverted group 0 would take the entity starts out of the stream.
  if (t.options.filtered_code == 0 || !is_group_zero_line(t.code_line)) return false;
  if (!source.is_positional()) return false;
  std::uint64_t size = source.size();
  return size > source.offset() && size - source.offset() >= settings.least_bytes;
}

// A chunk reads its first line as a value line, as the run does after a
// group code. An ASCII drawing whose lines came out of step earlier (a
// group code where a value stands) is read that way to the end, and such
// stretches are left to the run.
bool lines_in_step(const Translation& t) { return t.reader.binary_input || t.reader.lines_read % 2 == 1; }

// Takes a chunk's output but its CREATE text, which the run writes with
// the texts of the chunks after it (write_held).
void take_output_but_create(Translation& t, const EntityChunk& chunk) {
  t.noncompatible_file.write_encoded(chunk.noncompatible_text.data(), chunk.noncompatible_text.size());
  if (chunk.has_status) t.status.show_status(chunk.latest_status);
  t.reader.lines_read += chunk.lines;
  if (chunk.outcome == EntityChunk::kSectionEnd) t.value_line.assign(chunk.closing_value);
}

using Chain = OrderedChain<EntityChunk, ChunkTranslator>;

// Writes the CREATE text of the chunks held, in one write, and gives their
// slots back.
void write_held(Translation& t, Chain& chain) {
  std::string_view texts[kMostHeld];
  const std::size_t count = chain.held_count();
  for (std::size_t i = 0; i < count; ++i) texts[i] = chain.held(i).create_text;
  t.create_file.write_encoded_all(texts, count);
  chain.release_held();
}

// Whether the run writes the chunks held before it goes on: when they are
// enough for one long write, and when it would wait for the next chunk, so
// that it never waits with text unwritten.
bool held_to_write(Chain& chain) {
  const std::size_t count = chain.held_count();
  if (count == 0) return false;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += chain.held(i).create_text.size();
  return count >= kMostHeld || bytes >= kHeldBytes || !chain.front_done();
}

// Takes chunks from `chain` until the section's end (true) or until one
// that the run must translate itself (false); the last chunks taken may
// still be held.
bool take_from(Translation& t, Chain& chain) {
  for (;;) {
    if (held_to_write(chain)) write_held(t, chain);
    const EntityChunk* chunk = chain.next();
    if (chunk == nullptr || !lines_in_step(t)) return false;
    take_output_but_create(t, *chunk);
    bool section_end = chunk->outcome == EntityChunk::kSectionEnd;
    chain.taken_and_held();
    if (section_end) return true;
  }
}

// The run's side: takes chunks in the drawing's order from `start` until
// the section's end (true) or until one that the run must translate
// itself (false); `resume_at` is then where the output taken ends, all of
// it written.
bool take_chunks(Translation& t, ChunkPipeline& pipeline, std::uint64_t chunk_bytes, std::uint64_t start,
                 std::uint64_t size, std::uint64_t& resume_at) {
  ChainLengths lengths{chunk_bytes, output_limit(chunk_bytes), search_length(chunk_bytes)};
  Chain chain(pipeline, lengths, start, size);
  bool section_end;
  try {
    section_end = take_from(t, chain);
  } catch (...) {
    // A stop: what was taken goes to the file, as it would have gone.
    try {
      write_held(t, chain);
    } catch (...) {
    }
    throw;
  }
  write_held(t, chain);
  resume_at = chain.expected();
  return section_end;
}

// The run translates the stretch from the "  0" line it stands after up to
// the first entity start past `stop_after` by itself, streaming, as it
// would without threads. True when that reached the section's end.
bool translate_stretch_alone(Translation& t, std::uint64_t stop_after) {
  EntityRun run;
  run.stop_after = stop_after;
  if (translate_entity_run(t, run) != EntityRunEnd::kSectionEnd) return false;
  write_section_end(t);
  return true;
}

}  // namespace

std::uint64_t chunk_length(const ParallelSettings& settings, int threads) {
  std::uint64_t bytes = std::max<std::size_t>(settings.chunk_bytes, 1);
  // Each chunk costs its thread a search for its start and a start of its
  // own, and the run a wake-up and a write; with so few threads the
  // longer chunks lose nothing at the section's start and end.
  return settings.threads == 0 && threads <= kFewThreads ? 2 * bytes : bytes;
}

int worker_threads_for(int processors) {
  // On one processor the run translates alone, which costs nothing in
  // handing out chunks. On a few, the run's own thread mostly waits for
  // chunks, so every processor gets a thread; on many, the run's writing of
  // the files sets the pace, and it keeps a processor of its own.
  if (processors < 2) return 0;
  return std::min(processors < kProcessorsForOwnWriter ? processors : processors - 1, kMaxThreads);
}

int worker_threads(const ParallelSettings& settings) {
  if (settings.threads > 0) return std::min(settings.threads, kMaxThreads);
  return worker_threads_for(usable_processors());
}

SpinLimits spin_limits(int threads, int processors) {
  // A thread that spins where the threads outnumber the processors takes
  // the processor from one with work to do.
  if (threads >= processors) return {};
  return {kWorkSpin, kDoneSpin};
}

bool translate_entities_in_parallel(Translation& t, const ParallelSettings& settings) {
  if (!worth_threads(t, settings)) return false;
  const int threads = worker_threads(settings);
  if (threads == 0) return false;
  const std::uint64_t chunk_bytes = chunk_length(settings, threads);
  InputSource& file = t.reader.translate_file;
  const bool binary_input = t.reader.binary_input;
  const Options& options = t.options;
  ChunkPipeline pipeline(
      threads, threads + kSpareSlots,
      [&file, binary_input, &options] {
        return std::make_unique<ChunkTranslator>(file, binary_input, options);
      },
      spin_limits(threads, usable_processors()));
  if (!pipeline.has_threads()) return false;
  // How far the run goes alone after a chunk it could not take: doubled
  // each time no chunk could be taken in between, so that a drawing where
  // chunks keep failing costs few restarts.
  std::uint64_t alone_bytes = chunk_bytes;
  for (;;) {
    std::uint64_t start = file.offset(), resume_at;
    bool section_done = take_chunks(t, pipeline, chunk_bytes, start, file.size(), resume_at);
    // The run reads on from the end of the output taken.
    if (!file.seek(resume_at)) fatal_error(true, "Cannot read TRANSLATE file");
    if (section_done) return true;
    alone_bytes = resume_at == start ? std::min(2 * alone_bytes, kLongestAlone) : chunk_bytes;
    // A chunk here could not be taken: the run translates it itself, then
    // hands out chunks again.
    t.code_line.assign("  0\n");
    if (translate_stretch_alone(t, resume_at + alone_bytes)) return true;
  }
}

}  // namespace travo
