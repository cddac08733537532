// Runs of groups of binary input written straight out as their text lines,
// without a Line for each group.
#ifndef TRAVO_STREAM_BINARY_RUN_H_
#define TRAVO_STREAM_BINARY_RUN_H_

#include <cstddef>
#include <cstdint>

#include "stream/group_reader.h"

namespace travo {

// Room that read_binary_run keeps before `end` for the group it writes:
// the code line's eight-byte copy, the 48 bytes the real formatter may
// write and the value's line end, rounded up.
constexpr std::size_t kBinaryRunGroupRoom = 64;

// What read_binary_run does with the group of each code 0 to 127.
class BinaryRunCodes {
 public:
  // Codes from here up end a run.
  static constexpr int kCodeCount = 128;

  // Every code but 0 passes, written as read.
  BinaryRunCodes();
  // Groups of `code` are read and left out.
  void drop(int code) { set(code, kDrop); }
  // Groups of `code` are written with the code line of `to` (0 to 999);
  // a code renumbered twice keeps its first.
  void renumber(int code, int to);
  // Groups of `code` end a run.
  void stop_at(int code) { set(code, kStop); }

  enum Action : std::uint8_t { kStop, kPass, kDrop, kRenumbered };
  // What becomes of a group of `code` (0 to kCodeCount - 1): an Action,
  // or kRenumbered plus a slot of the renumbered codes.
  std::uint8_t action(int code) const { return action_[code]; }
  // The code that groups of action(code) kRenumbered or more are written with.
  int renumbered_to(std::uint8_t action) const { return renumbered_to_[action - kRenumbered]; }

 private:
  static constexpr int kMaxRenumbered = 8;
  void set(int code, std::uint8_t action) {
    if (code >= 0 && code < kCodeCount) action_[code] = action;
  }
  // An Action, or kRenumbered plus the slot of renumbered_to_.
  std::uint8_t action_[kCodeCount];
  std::int16_t renumbered_to_[kMaxRenumbered] = {};
  int renumbered_ = 0;
};

// Binary input (reader.binary_input): reads the groups that follow while
// the next one is held whole, has a code that `codes` passes, drops or
// renumbers, and has a value of the usual form: a real that
// format_fixed_quickly writes, any integer, or a string whose NUL stands
// within its first sixteen bytes with no line end before it. Each group
// not dropped is written at `out` as the code line and value line that
// read_code and read_value would leave (the code line of its new code
// where renumbered), newlines included, and `out` moves on; the run also
// stops when fewer than kBinaryRunGroupRoom bytes are left before `end`,
// and at the reader's filtered_code. Returns the end of the text written.
// The first group not taken is left unread, and the caller's lines
// (code_line and value_line) are not touched.
char* read_binary_run(GroupReader& reader, char* out, const char* end, const BinaryRunCodes& codes);

// The same with each line end written as CR LF, as an output channel
// stores it (see OutputChannel::hold_to).
char* read_binary_run_crlf(GroupReader& reader, char* out, const char* end, const BinaryRunCodes& codes);

}  // namespace travo

#endif  // TRAVO_STREAM_BINARY_RUN_H_
