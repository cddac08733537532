// The ENTITIES section translated by several threads at once.
#ifndef TRAVO_SECTIONS_PARALLEL_ENTITIES_H_
#define TRAVO_SECTIONS_PARALLEL_ENTITIES_H_

#include <cstddef>
#include <cstdint>

#include "stream/job_pipeline.h"
#include "translation/translation.h"

namespace travo {

// How the section is shared out. Tests change these.
struct ParallelSettings {
  // Threads that translate chunks; 0 takes worker_threads_for the usable
  // processors.
  int threads = 0;
  // The length of the stretch each chunk is given (see chunk_length).
  std::size_t chunk_bytes = 128 * 1024;
  // The threads are used only when at least this much of the drawing
  // follows the section's first entity line.
  std::uint64_t least_bytes = 2 * 1024 * 1024;
  // The walk over a later drawing writes the polylines and 3DLINEs it makes
  // of curves in their final form where the options allow it
  // (final_entities_allowed); false: the translation reads them again, the
  // same bytes, as the tests compare.
  bool final_entities = true;
};

constexpr int kMaxThreads = 16;

// From this many processors on, the run's own thread keeps one to itself.
constexpr int kProcessorsForOwnWriter = 6;

// A run whose thread count comes from its processors and is at most this
// gives its chunks twice settings.chunk_bytes.
constexpr int kFewThreads = 2;

// The length of the stretch each chunk of a run with `settings` and
// `threads` threads is given: settings.chunk_bytes (at least 1), twice
// that when settings.threads is 0 and `threads` at most kFewThreads.
std::uint64_t chunk_length(const ParallelSettings& settings, int threads);

// Threads that translate chunks on `processors` usable processors: none on
// one, one for each below kProcessorsForOwnWriter, one for each but the
// run's from there on, at most kMaxThreads.
int worker_threads_for(int processors);

// The threads a run with `settings` starts: settings.threads, or
// worker_threads_for the processors of the run's affinity mask and the
// quota of its control group (usable_processors).
int worker_threads(const ParallelSettings& settings);

// How long the `threads` threads of a run on `processors` usable
// processors, and the run's own thread, spin before they sleep: some tens
// of microseconds where each of them has a processor of its own, else
// not at all.
SpinLimits spin_limits(int threads, int processors);

// Entered like the ENTITIES section's translation, with the body's first
// code line just read into code_line. Chunks of the section are translated
// ahead by threads of their own, each from a guessed entity start; a
// chunk's output is taken, in the drawing's order, only when it starts
// exactly where the output taken so far ends. Returns true when the whole
// section has been translated that way, its closing group copied and the
// reader just after it. Returns false when the run must go on by itself
// from the "  0" line in code_line, with no rejected polyline open: when
// threads are not worth their cost, or when a chunk stopped the
// translation or showed something only the run itself can show.
bool translate_entities_in_parallel(Translation& t, const ParallelSettings& settings);

}  // namespace travo

#endif  // TRAVO_SECTIONS_PARALLEL_ENTITIES_H_
