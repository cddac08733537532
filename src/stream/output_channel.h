// A buffered output file that stores every newline as CR LF and stops the
// run when the file cannot be written in full.
#ifndef TRAVO_STREAM_OUTPUT_CHANNEL_H_
#define TRAVO_STREAM_OUTPUT_CHANNEL_H_

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "stream/line.h"
#include "stream/text_scan.h"

namespace travo {

class OutputChannel {
 public:
  // `write_failure` is the message of the fatal stop raised when a write
  // to this channel fails.
  constexpr explicit OutputChannel(const char* write_failure) : write_failure_(write_failure) {}
  // Closes the file quietly, as a run that stops leaves it.
  ~OutputChannel() { release(); }
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // Creates `path` (emptying an existing file) and opens it for writing.
  // Returns false when that is not possible.
  bool open_file(const std::string& path);
  // Writes to `fd`, a file already open for writing, which the channel now
  // owns and closes.
  void open_descriptor(int fd);
  // Collects everything written in `*sink`, through a buffer of
  // `buffer_size` bytes. Text that would take the sink past `limit` bytes,
  // or for which no memory is left, fails like a write to a full disk.
  void open_memory(std::string* sink, std::size_t buffer_size = kDefaultBufferSize,
                   std::size_t limit = SIZE_MAX);
  bool is_open() const { return fd_ >= 0 || sink_ != nullptr; }

  // Writes the text; each "\n" is stored as "\r\n".
  void write(const char* text, std::size_t n);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // A literal is copied into a padded work area, which the compiler does
  // inline, and written like a line.
  template <std::size_t N>
  void write(const char (&literal)[N]) {
    char padded[N + kTextSlack];
    std::memcpy(padded, literal, N);
    write_padded(padded, N - 1);
  }
  void write(const Line& line) { write_padded(line.text, static_cast<std::size_t>(line.length)); }
  // The same for a text followed by kTextSlack readable bytes.
  void write_padded(const char* text, std::size_t n) {
    if (used_ + 2 * n + kTextSlack <= capacity_ && is_open() && !failed_) {
      used_ += copy_as_crlf(buffer_ + used_, text, n);
      return;
    }
    write(text, n);
  }

  // Held text: written after everything written so far, but kept in the
  // buffer and out of the file until commit_held(); drop_held() forgets
  // it, and a close leaves it out. A translator writes an entity this way
  // as it reads it, and commits it once the entity is read whole: its bytes
  // are copied once, and a stop on the way leaves no part of it in the
  // file. While text is held, nothing else may be written to the channel.
  //
  // Held text is stored straight into the buffer: from held_end(), the
  // byte after the text held so far, with room up to room_end() for the
  // bytes stored and kTextSlack bytes of scratch after them; hold_to()
  // then counts what was stored. held_end() is null when the channel is
  // not open or has failed: nothing is held then, as nothing is written.
  // The room goes held_reserve_ past the buffer's capacity, so that an
  // entity held near its end goes on there, and the buffer is written out
  // whole when the entity is committed.
  char* held_end() { return is_open() && !failed_ ? buffer_ + used_ + held_ : nullptr; }
  char* room_end() { return buffer_ + capacity_ + held_reserve_; }
  // Makes the held text end at `end`, from held_end() up to room_end().
  void hold_to(char* end) { held_ = static_cast<std::size_t>(end - (buffer_ + used_)); }
  // Makes room for `n` bytes and the scratch after the held text, by
  // writing out the text before it: held_end() and room_end() change.
  // False, with the held text kept, where the buffer cannot hold both.
  bool make_held_room(std::size_t n);
  // Holds the text, each "\n" stored as "\r\n", after the text held so
  // far; the text is followed by kTextSlack readable bytes. False, with the
  // text held so far kept and this one not added, where both would not fit
  // the buffer. A channel that is not open, or has failed, takes the text
  // and holds nothing.
  bool hold_padded(const char* text, std::size_t n) {
    char* at = held_end();
    if (at == nullptr) return true;
    if (2 * n + kTextSlack > static_cast<std::size_t>(room_end() - at)) {
      if (!make_held_room(2 * n)) return false;
      at = held_end();
    }
    hold_to(at + copy_as_crlf(at, text, n));
    return true;
  }
  // The text held, its line ends stored as CR LF.
  std::string_view held_text() const { return {buffer_ + used_, held_}; }
  // Makes the held text part of what is written; nothing is held after.
  void commit_held() {
    used_ += held_;
    held_ = 0;
    if (used_ > capacity_) write_out_capacity();
  }
  void drop_held() { held_ = 0; }

  // Asks the file system to set aside room for a file expected to grow to
  // about `bytes`, kReserveStep at a time ahead of what is written, so that
  // long runs of writes do not stop to find room page by page. A file that
  // outgrows `bytes` goes on being given room a step at a time ahead of its
  // writes. Room is set aside only while the file system's free space is at
  // least kReserveFreeFactor times what the file is still expected to take
  // (past `bytes`, the step itself), so that it never takes room the run's
  // files need. Whatever is not written is given back when the file is
  // closed, quietly or not; a process ended by force leaves at most one
  // step behind. A file system that cannot do this is simply written as
  // usual, and nothing more is set aside once it has said no.
  void preallocate(std::uint64_t bytes);
  static constexpr std::uint64_t kReserveStep = std::uint64_t{64} << 20;
  static constexpr std::uint64_t kReserveFreeFactor = 4;

  // Writes text that already has its CR LF line ends, as it is.
  void write_encoded(const char* text, std::size_t n) {
    if (!is_open() || failed_) return;
    if (n < capacity_ / 2) {
      put(text, n);
      return;
    }
    write_long(text, n);
  }

  // Writes `count` texts that already have their CR LF line ends, one
  // after another, as they are: with what the buffer holds, in one write
  // that ends at a multiple of kWriteAlignment, the rest left in the
  // buffer. One long write fills the page cache at much less cost than
  // several (on ext4, 256 MiB in writes of 128 KiB: 0.069 s, of 1 MiB:
  // 0.054 s). More than kMostTextsAtOnce texts, or a memory sink, take
  // the texts one by one.
  void write_encoded_all(const std::string_view* texts, std::size_t count);
  static constexpr std::size_t kMostTextsAtOnce = 32;

  // Writes everything held and closes the file; a failed write stops the run.
  void close();
  // Writes what it can and closes the file without reporting failures; used
  // when the run is already stopping.
  void close_quietly();

  static constexpr std::size_t kDefaultBufferSize = 256 * 1024;
  // A file is written in pieces that end at multiples of this many bytes
  // from where the channel began, but for the last: the page cache then
  // fills whole large pages at once, which costs much less than filling
  // them piece by piece (on ext4, 290 MB in pieces of 100 to 200 KB:
  // 0.076 s as they come, 0.060 s cut at multiples of 64 KiB).
  static constexpr std::size_t kWriteAlignment = 64 * 1024;

 private:
  // Closes quietly and frees the buffer.
  void release();
  void allocate(std::size_t buffer_size);
  void flush();
  bool flush_raw();
  void put(const char* text, std::size_t n) {
    if (used_ + n > capacity_) {
      put_across(text, n);
      return;
    }
    std::memcpy(buffer_ + used_, text, n);
    used_ += n;
  }
  // Writes the buffer's first capacity_ bytes and moves the rest, taken
  // from its held reserve, to its start.
  void write_out_capacity();
  // Writes the text before the held text, to a file only up to the last
  // multiple of kWriteAlignment (nothing when there is none), and moves
  // what is left, the held text with it, to the start of the buffer.
  void write_out_before_held();
  // Fills the buffer to its end with the start of a text it has no room
  // for, writes it whole, and goes on with the rest.
  void put_across(const char* text, std::size_t n);
  // A long text goes to the file with what the buffer holds, in one write
  // that ends at a multiple of kWriteAlignment; the rest waits in the
  // buffer. Into memory it goes as it is.
  void write_long(const char* text, std::size_t n);
  void direct(const char* text, std::size_t n);
  // Writes the `count` pieces, `bytes` in all, after everything written so
  // far; a failed write stops the run. The pieces are used up.
  void write_pieces_or_stop(iovec* pieces, int count, std::size_t bytes);
  // Appends to the memory sink; false when that would pass its limit or
  // finds no memory.
  bool append_to_sink(const char* text, std::size_t n);
  // Gives back room set aside beyond what was written.
  bool trim_preallocation();
  // Counts `n` more bytes in the file and sets aside the next step of room
  // when the writes come near the end of what is set aside.
  void note_written(std::size_t n) {
    written_ += n;
    if (written_ + kReserveStep / 2 > reserved_end_ && reserving_) reserve_next_step();
  }
  // Sets aside the next step of room after what is set aside or written:
  // up to the size expected, or a whole step once the writes near it.
  void reserve_next_step();

  const char* write_failure_;
  int fd_ = -1;
  std::string* sink_ = nullptr;
  std::size_t sink_limit_ = SIZE_MAX;
  char* buffer_ = nullptr;
  std::size_t allocated_ = 0;  // bytes of buffer_, less the held reserve and the slack
  std::size_t capacity_ = 0;
  // Bytes of buffer_ past capacity_ that held text may take: a quarter of
  // the capacity (see room_end).
  std::size_t held_reserve_ = 0;
  std::size_t used_ = 0;
  std::size_t held_ = 0;  // bytes after used_, held (see hold_padded)
  bool failed_ = false;
  bool preallocated_ = false;
  std::uint64_t written_ = 0;         // bytes written to the file
  bool reserving_ = false;            // more room is set aside as the writes need it
  std::uint64_t reserve_target_ = 0;  // the size expected
  std::uint64_t reserved_end_ = 0;    // room is set aside up to this offset
};

}  // namespace travo

#endif  // TRAVO_STREAM_OUTPUT_CHANNEL_H_
