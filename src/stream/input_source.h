// Buffered, seekable byte source for the TRANSLATE file: a file on disk or,
// for tests, a text held in memory. A source can also read a file another
// source has open, from a position of its own, so that several threads can
// read one drawing at once, or read the text that a producer makes. A
// regular file is read through windows of it mapped in memory, where the
// system maps it; its last bytes, the views of it that other threads read,
// and any other file, through a buffer.
#ifndef TRAVO_STREAM_INPUT_SOURCE_H_
#define TRAVO_STREAM_INPUT_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "stream/byte_producer.h"
#include "stream/line.h"
#include "stream/mapped_window.h"
#include "stream/text_scan.h"

namespace travo {

class InputSource {
 public:
  constexpr InputSource() = default;
  ~InputSource() { release(); }
  InputSource(const InputSource&) = delete;
  InputSource& operator=(const InputSource&) = delete;

  // The length of the windows of a regular file mapped at once.
  static constexpr std::size_t kFileWindow = 1024 * 1024;

  // Opens `path` for reading. Returns false when it cannot be opened or is a
  // directory. A regular file is read through mapped windows of
  // `map_window` bytes (at least two pages); 0 reads it through a buffer.
  bool open_file(const std::string& path, std::size_t map_window = kFileWindow);
  // Serves `data` as the file's content.
  void open_memory(std::string data);
  // Reads what `source` reads, from `offset` on, through a buffer of its own
  // of `buffer_size` bytes. `source` must stay open while this one is used.
  void open_view(const InputSource& source, std::uint64_t offset, std::size_t buffer_size);
  // Serves the text that `producer` makes, read forward only (like a pipe).
  // The source owns the producer until it is closed.
  void open_producer(std::unique_ptr<ByteProducer> producer);
  // Takes over the open input of `other`, its buffer and its position;
  // `other` is left closed.
  void take_over(InputSource& other);
  void close();
  bool is_open() const { return fd_ >= 0 || memory_mode_ || producer_ != nullptr; }
  // True when the source serves a producer's text.
  bool is_produced() const { return producer_ != nullptr; }
  // Descriptor of the open file, or -1 for a memory source; for a produced
  // text, that of the file it is made from.
  int fd() const { return producer_ != nullptr ? producer_->source_fd() : fd_; }

  // Offset from the start of the file of the next byte to be read.
  std::uint64_t offset() const { return window_offset_ + pos_; }
  // Bytes in the whole input: the file's size, or the memory text's; 0 for
  // a produced text, whose size is not known ahead.
  std::uint64_t size() const;
  // True when reads at any offset are possible: a regular file or memory.
  bool is_positional() const;

  // Text mode reads a CR LF pair as one newline and ends the input at the
  // first Ctrl-Z (except in a produced text); binary mode delivers every
  // byte as it is.
  void set_text_mode(bool text_mode) {
    text_mode_ = text_mode;
    ctrl_z_seen_ = false;
  }

  // True when a read of the file failed, or a page of a mapped window could
  // not be read (the file was cut while it was read): the input then ends
  // after the bytes held, as at a failed read.
  bool read_failed() const { return read_failed_; }

  // Positions the source at `offset` bytes from the start of the file.
  // Returns false when the file cannot be positioned there.
  bool seek(std::uint64_t offset);

  // Next byte (0 to 255), or -1 at the end of the input.
  int get() {
    if (pos_ == end_ && !fill()) return -1;
    unsigned char c = static_cast<unsigned char>(data_[pos_]);
    if (text_mode_ && c == static_cast<unsigned char>(kCtrlZ) && producer_ == nullptr) {
      ctrl_z_seen_ = true;
      return -1;
    }
    ++pos_;
    return c;
  }

  // The bytes held from the current position on; kTextSlack more bytes are
  // always readable after them.
  const char* cursor() const { return data_ + pos_; }
  std::size_t held() const { return end_ - pos_; }
  void skip(std::size_t n) { pos_ += n; }

  // Makes the next `n` bytes held, as far as the input has them (a Ctrl-Z
  // among them counts as a byte); returns how many are held.
  std::size_t peek(std::size_t n);

  // Reads `n` bytes into `out`; returns how many were available.
  std::size_t read(void* out, std::size_t n);

  // Text mode: reads up to and including the next newline, at most
  // kMaxLineChars characters, into `line`. Returns false when the input is at
  // its end before a character could be read.
  bool read_text_line(Line& line) {
    if (read_short_text_line(line) || (text_mode_ && pos_ < ctrl_z_at_ && read_held_line(line))) return true;
    return read_line_slowly(line);
  }
  // Text mode: reads as read_text_line does a line of fewer than sixteen
  // bytes that lies whole in the bytes held before any Ctrl-Z. Returns
  // false, having read nothing, for any other line.
  bool read_short_text_line(Line& line) { return text_mode_ && pos_ < ctrl_z_at_ && read_short_line(line); }
  // Text mode: the bytes held from the current position on, up to the
  // first Ctrl-Z held; 0 in binary mode.
  std::size_t text_held() const { return text_mode_ && pos_ < ctrl_z_at_ ? ctrl_z_at_ - pos_ : 0; }

 private:
  // Closes the source and frees its storage.
  void release();
  // Makes more bytes available after pos_. Returns false at the end.
  bool fill();
  // True when a byte follows the one at pos_ (loading it if needed).
  bool has_next_byte();
  // Finds the first Ctrl-Z at or after pos_ in the bytes held. A produced
  // text does not end at a Ctrl-Z: there it is a byte of a value.
  void find_ctrl_z() {
    const void* at =
        end_ > pos_ && producer_ == nullptr ? std::memchr(data_ + pos_, kCtrlZ, end_ - pos_) : nullptr;
    ctrl_z_at_ = at ? static_cast<std::size_t>(static_cast<const char*>(at) - data_) : end_;
  }
  // Reads a line that lies whole in the bytes held, free of Ctrl-Z and no
  // longer than a line buffer holds. False when the slow path must decide.
  bool read_held_line(Line& line);
  // The same for a line of fewer than sixteen bytes, found and copied in one
  // step; most lines of a drawing are that short.
  bool read_short_line(Line& line) {
    const char* start = data_ + pos_;
    unsigned mask = newline_mask(start);
    if (mask == 0) return false;
    std::size_t at = static_cast<std::size_t>(__builtin_ctz(mask));
    if (at >= ctrl_z_at_ - pos_) return false;
    pos_ += at + 1;  // before the stores to the line, which may alias it
    copy16(line.text, start);
    std::size_t kept = at > 0 && start[at - 1] == '\r' ? at - 1 : at;  // CR LF reads as one newline
    line.text[kept] = '\n';
    line.text[kept + 1] = '\0';
    line.length = static_cast<int>(kept + 1);
    return true;
  }
  bool read_line_slowly(Line& line);

  // Reads at window_offset_ + end_, with pread when the descriptor is shared.
  long read_more(char* out, std::size_t n);
  // Mapped reading: holds at least `least` bytes from pos_ on, and up to
  // 256 KiB, mapping the next window when the one held ends before.
  // False when the file is read through the buffer from here on (its last
  // bytes, or a mapping refused).
  bool hold_mapped(std::size_t least);
  // True when the bytes held are those of window_.
  bool holds_window() const;
  // Calls hold_only_what_the_file_has when a page of the window held faulted.
  void note_window_fault();
  // After a page of the window faulted: when that cuts the bytes held, the
  // input ends where the file now ends, or at that page, as a read of the
  // file that failed would end it.
  void hold_only_what_the_file_has();
  // Maps the window that holds the next byte and `least` bytes after it;
  // false where the file's whole pages end before, or mapping is refused.
  bool map_next_window(std::size_t least);
  // Reads on from the next byte through the buffer.
  void read_rest_through_buffer();
  void reset_window(std::uint64_t offset);
  // Moves the bytes not read yet to the start of the buffer.
  void keep_unread_bytes();
  // Reads the file through a buffer of `buffer_size` bytes from `offset`.
  void use_buffer(std::size_t buffer_size, std::uint64_t offset);

  int fd_ = -1;
  std::unique_ptr<ByteProducer> producer_;  // the maker of a produced text
  bool owns_fd_ = true;                     // false for a view of another source's file
  bool memory_mode_ = false;
  char* memory_ = nullptr;  // the text of an open_memory source, owned
  std::size_t memory_size_ = 0;
  char* buffer_ = nullptr;
  std::size_t buffer_size_ = 0;
  const char* data_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t window_offset_ = 0;  // file offset of data_[0]
  std::size_t ctrl_z_at_ = 0;        // index of the first Ctrl-Z held, or end_
  bool text_mode_ = true;
  bool ctrl_z_seen_ = false;
  bool read_failed_ = false;

  // Mapped reading of a regular file. The window's last kTextSlack bytes
  // are never held, so that they stay readable after the bytes held; the
  // file's bytes after its last whole page are read through the buffer,
  // and nothing past the mapping is ever read.
  MappedWindow window_;
  bool maps_file_ = false;          // reads go through window_, not the buffer
  std::size_t map_window_ = 0;      // length of a window; 0: never mapped
  std::uint64_t mapped_end_ = 0;    // where the file's whole pages ended when opened
  std::uint64_t window_start_ = 0;  // file offset of window_.data()
  std::size_t window_end_ = 0;      // index after the last byte of window_ that may be held
};

}  // namespace travo

#endif  // TRAVO_STREAM_INPUT_SOURCE_H_
