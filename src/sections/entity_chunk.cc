// Translation of one chunk of the ENTITIES section on a thread of its own.
#include "sections/entity_chunk.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "sections/chunk_boundary.h"
#include "sections/entity_dispatcher.h"
#include "stream/fatal_stop.h"
#include "translation/tables.h"

namespace travo {
namespace {

// A chunk reads and writes through small buffers of its own: many chunks
// are under way at once.
constexpr std::size_t kChunkReadBuffer = 64 * 1024;
constexpr std::size_t kChunkWriteBuffer = 32 * 1024;

// The longest line an ASCII entity start can be: "  0" and CR.
constexpr int kGroupZeroLineMax = 4;

// Finds the first line that is exactly "  0" and ends after `hint`, reading
// on from where `file` stands, but not past `limit`; leaves `file` just
// after it. The first line read may be a piece of a line, so it is never
// taken: the scan starts five bytes before `hint`, where no such line can
// begin.
bool find_text_entity_start(InputSource& file, std::uint64_t hint, std::uint64_t limit) {
  bool whole_line = false;
  char head[kGroupZeroLineMax];
  int length = 0;
  for (;;) {
    int c = file.get();
    if (c < 0 || file.offset() > limit) return false;
    if (c == '\n') {
      std::string_view line(head, static_cast<std::size_t>(length <= kGroupZeroLineMax ? length : 0));
      if (whole_line && (line == "  0" || line == "  0\r") && file.offset() > hint &&
          !polyline_part_follows(file)) {
        return true;
      }
      whole_line = true;
      length = 0;
      continue;
    }
    if (length < kGroupZeroLineMax) head[length] = static_cast<char>(c);
    if (length <= kGroupZeroLineMax) ++length;
  }
}

// Finds the first group-0 code byte at or after `hint`, and not past
// `limit`, that is followed by a string the dispatcher takes for an entity
// name, and its NUL; leaves `file` just after the code byte.
bool find_binary_entity_start(const Options& options, InputSource& file, std::uint64_t hint,
                              std::uint64_t limit) {
  constexpr std::size_t kLongestName = 16;
  bool zero_seen = false;
  std::uint64_t name_start = 0;
  char name[kLongestName];
  std::size_t length = 0;
  for (;;) {
    std::uint64_t at = file.offset();
    int c = file.get();
    if (c < 0 || at > limit) return false;
    if (c != 0) {
      if (length <= kLongestName) {
        if (length < kLongestName) name[length] = static_cast<char>(c);
        ++length;
      }
      continue;
    }
    std::string_view text(name, length <= kLongestName ? length : 0);
    bool candidate = zero_seen && !text.empty() && name_start > hint &&
                     find_name(kEntityNameCount, text, options.entity_names.data()) >= 0;
    if (candidate) {
      if (!file.seek(name_start)) return false;
      if (!polyline_part_follows(file)) return true;
      if (!file.seek(at + 1)) return false;  // back after this zero
    }
    zero_seen = true;
    name_start = at + 1;
    length = 0;
  }
}

// Opens this thread's reader at the chunk's start; false when there is none.
bool open_at_start(Translation& t, const InputSource& source, bool binary_input, EntityChunk& chunk) {
  InputSource& file = t.reader.translate_file;
  std::uint64_t from = chunk.start;
  if (!chunk.exact) from = binary_input || chunk.hint < 5 ? chunk.hint : chunk.hint - 5;
  file.open_view(source, from, kChunkReadBuffer);
  file.set_text_mode(!binary_input);
  if (chunk.exact) return true;
  std::uint64_t limit = chunk.hint + std::min(chunk.search_length, UINT64_MAX - chunk.hint);
  bool found = binary_input ? find_binary_entity_start(t.options, file, chunk.hint, limit)
                            : find_text_entity_start(file, chunk.hint, limit);
  if (found) chunk.start = file.offset();
  return found;
}

// Translates from the chunk's start to its end into the chunk's texts.
void translate_from_start(Translation& t, EntityChunk& chunk, const std::atomic<bool>& cancelled) {
  t.code_line.assign("  0\n");
  t.reader.lines_read = t.reader.binary_input ? 0 : 1;  // the "  0" line is read
  std::uint64_t lines_before = t.reader.lines_read;
  t.create_file.open_memory(&chunk.create_text, kChunkWriteBuffer, chunk.output_limit);
  if (t.options.noncompatible_enabled) {
    t.noncompatible_file.open_memory(&chunk.noncompatible_text, kChunkWriteBuffer, chunk.output_limit);
  }
  EntityRun run;
  run.stop_after = chunk.stop_after;
  run.cancelled = &cancelled;
  if (translate_entity_run(t, run) == EntityRunEnd::kSectionEnd) {
    write_section_end(t);
    chunk.closing_value = t.value_line.view();
    chunk.outcome = EntityChunk::kSectionEnd;
  } else {
    chunk.outcome = EntityChunk::kStopped;
  }
  chunk.end = t.reader.translate_file.offset();
  chunk.lines = t.reader.lines_read - lines_before;
  t.create_file.close();
  t.noncompatible_file.close();
}

}  // namespace

void KeptStatus::show_status(std::string_view text) {
  std::size_t kept = std::min(text.size(), sizeof latest);
  std::memcpy(latest, text.data(), kept);
  length = kept;
  has_status = true;
  if (text.size() > kStatusBlanked && std::memchr(text.data(), '\n', kStatusBlanked + 1) == nullptr) {
    long_status = true;
  }
}

void translate_chunk(Translation& t, KeptStatus& status, const InputSource& source, bool binary_input,
                     EntityChunk& chunk, const std::atomic<bool>& cancelled) {
  status.clear();
  chunk.create_text.clear();
  chunk.noncompatible_text.clear();
  chunk.outcome = EntityChunk::kFailed;
  t.reader.binary_input = binary_input;
  try {
    if (open_at_start(t, source, binary_input, chunk)) {
      translate_from_start(t, chunk, cancelled);
    } else {
      chunk.outcome = EntityChunk::kNoStart;
    }
  } catch (const FatalStop&) {
    chunk.outcome = EntityChunk::kFailed;
  }
  t.create_file.close_quietly();
  t.noncompatible_file.close_quietly();
  t.reader.translate_file.close();
  // A long status text leaves a trace on the screen that the latest text
  // alone would not: such a stretch is left to the run.
  if (status.long_status) chunk.outcome = EntityChunk::kFailed;
  chunk.latest_status.assign(status.latest, status.length);
  chunk.has_status = status.has_status;
}

}  // namespace travo
