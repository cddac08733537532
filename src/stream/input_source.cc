// Buffered and mapped reading of the TRANSLATE file.
#include "stream/input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace travo {
namespace {

// Serves bytes and lines from the span between pos_ and end_ of data_, which points into a heap
// buffer, a mapped window or a text in memory. Opening a file only sets the position; fill and
// peek load bytes once a reader needs more than is held. They try hold_mapped while maps_file_ is
// set, and otherwise move the unread bytes down and call read_more. The next byte's file offset
// stays window_offset_ + pos_, so switching between mapping and buffer keeps the place. A change
// of the span must be followed by find_ctrl_z or reset_window, because the fast line readers take
// ctrl_z_at_ as their limit.
constexpr std::size_t kBufferSize = 256 * 1024;

// What a source holds at once from a mapped window of its own file: as
// much as its buffer would, so that each stretch is scanned while it is
// still in the processor's cache.
constexpr std::size_t kMappedHoldStep = kBufferSize;

// Readable bytes for a mapped source that holds none yet.
constexpr char kNoBytes[kTextSlack] = {};

}  // namespace

bool InputSource::open_file(const std::string& path, std::size_t map_window) {
  close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // A directory can be opened read-only without an error, so it has to be turned away here.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  owns_fd_ = true;
  text_mode_ = true;
  const std::size_t page = MappedWindow::page_size();
  if (map_window == 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) < page) {
    use_buffer(kBufferSize, 0);
    return true;
  }
  // The next byte may lie almost a page into its window, so a second page guarantees room after it
  // for the bytes wanted and the slack.
  map_window_ = std::max(map_window, 2 * page);
  // Rounds down to whole pages: with 4096-byte pages, a file of 10000 bytes is mapped up to 8192
  // and its last 1808 bytes go through the buffer.
  mapped_end_ = static_cast<std::uint64_t>(st.st_size) / page * page;
  maps_file_ = true;
  data_ = kNoBytes;
  reset_window(0);
  return true;
}

// Drops the bytes held and starts empty at `offset`. The allocation is kept when the size is
// unchanged, so reopening or falling back from mapping does not allocate again.
void InputSource::use_buffer(std::size_t buffer_size, std::uint64_t offset) {
  if (buffer_size_ != buffer_size) {
    delete[] buffer_;
    buffer_ = new char[buffer_size + kTextSlack]();
    buffer_size_ = buffer_size;
  }
  data_ = buffer_;
  reset_window(offset);
}

void InputSource::open_memory(std::string data) {
  close();
  memory_mode_ = true;
  delete[] memory_;
  memory_size_ = data.size();
  memory_ = new char[memory_size_ + kTextSlack]();  // readable slack for the line scan
  if (memory_size_ > 0) std::memcpy(memory_, data.data(), memory_size_);
  data_ = memory_;
  end_ = memory_size_;
  pos_ = 0;
  window_offset_ = 0;
  text_mode_ = true;
  ctrl_z_seen_ = false;
  find_ctrl_z();
}

// A view of a memory source shares its text without copying it, and an offset past the end is
// clamped to the end. A view of a file borrows the descriptor, which close then leaves open. The
// text mode stays as it was set before.
void InputSource::open_view(const InputSource& source, std::uint64_t offset, std::size_t buffer_size) {
  close();
  if (source.memory_mode_) {
    memory_mode_ = true;
    data_ = source.data_;
    end_ = source.end_;
    window_offset_ = 0;
    pos_ = offset < end_ ? offset : end_;
    ctrl_z_seen_ = false;
    find_ctrl_z();
    return;
  }
  fd_ = source.fd_;
  owns_fd_ = false;
  // A view reads through a buffer even where its source maps the file:
  // with many threads, each mapping and unmapping windows of its own, the
  // mappings cost more than the copies (the process's mappings are changed
  // one at a time, and each unmapping interrupts every thread's processor).
  use_buffer(buffer_size, offset);
}

void InputSource::open_producer(std::unique_ptr<ByteProducer> producer) {
  close();
  producer_ = std::move(producer);
  use_buffer(kBufferSize, 0);
  text_mode_ = true;
}

// Releasing first means the swaps hand `other` an empty, closed state. data_ points into storage
// owned by other members, so they must all move together. Without the self test, release would
// destroy the very input to be kept.
void InputSource::take_over(InputSource& other) {
  if (this == &other) return;
  release();
  std::swap(fd_, other.fd_);
  std::swap(producer_, other.producer_);
  std::swap(owns_fd_, other.owns_fd_);
  std::swap(memory_mode_, other.memory_mode_);
  std::swap(memory_, other.memory_);
  std::swap(memory_size_, other.memory_size_);
  std::swap(buffer_, other.buffer_);
  std::swap(buffer_size_, other.buffer_size_);
  std::swap(data_, other.data_);
  std::swap(pos_, other.pos_);
  std::swap(end_, other.end_);
  std::swap(window_offset_, other.window_offset_);
  std::swap(ctrl_z_at_, other.ctrl_z_at_);
  std::swap(text_mode_, other.text_mode_);
  std::swap(ctrl_z_seen_, other.ctrl_z_seen_);
  std::swap(read_failed_, other.read_failed_);
  window_.swap(other.window_);
  std::swap(maps_file_, other.maps_file_);
  std::swap(map_window_, other.map_window_);
  std::swap(mapped_end_, other.mapped_end_);
  std::swap(window_start_, other.window_start_);
  std::swap(window_end_, other.window_end_);
}

// Keeps the memory_ and buffer_ allocations for the next opening; release frees them as well.
void InputSource::close() {
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
  fd_ = -1;
  producer_.reset();
  owns_fd_ = true;
  memory_mode_ = false;
  data_ = nullptr;
  pos_ = end_ = ctrl_z_at_ = 0;
  window_offset_ = 0;
  read_failed_ = false;
  window_.unmap();
  maps_file_ = false;
  map_window_ = 0;
  mapped_end_ = window_start_ = 0;
  window_end_ = 0;
}

void InputSource::release() {
  close();
  delete[] memory_;
  delete[] buffer_;
  memory_ = buffer_ = nullptr;
  memory_size_ = buffer_size_ = 0;
}

std::uint64_t InputSource::size() const {
  if (memory_mode_) return end_;
  if (producer_ != nullptr) return 0;
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool InputSource::is_positional() const {
  if (memory_mode_) return true;
  if (producer_ != nullptr) return false;
  struct stat st;
  return fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

void InputSource::reset_window(std::uint64_t offset) {
  window_offset_ = offset;
  pos_ = end_ = ctrl_z_at_ = 0;
  ctrl_z_seen_ = false;
}

// An offset within the bytes held, their end included, only moves pos_. Any other offset empties
// the span, and the next fill or peek loads from there.
bool InputSource::seek(std::uint64_t offset) {
  ctrl_z_seen_ = false;
  if (memory_mode_) {
    pos_ = offset < end_ ? offset : end_;
    find_ctrl_z();
    return true;
  }
  if (fd_ < 0) return false;
  if (offset >= window_offset_ && offset <= window_offset_ + end_) {
    pos_ = offset - window_offset_;
    find_ctrl_z();
    return true;
  }
  // An owned descriptor is read at the system's file position, which must therefore follow. A view
  // passes its offset to pread and must not move the position it shares.
  if (owns_fd_ && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  // Must come before reset_window, which clears the end_ and window_offset_ that this check
  // depends on.
  note_window_fault();
  if (map_window_ > 0 && !maps_file_ && offset < mapped_end_) {
    // Back where the file is mapped: the buffer's bytes stay readable
    // until the next window is mapped.
    maps_file_ = true;
  }
  reset_window(offset);
  return true;
}

long InputSource::read_more(char* out, std::size_t n) {
  if (producer_ != nullptr) return n == 0 ? 0 : static_cast<long>(producer_->produce(out, n));
  for (;;) {
    ssize_t got =
        owns_fd_ ? ::read(fd_, out, n) : ::pread(fd_, out, n, static_cast<off_t>(window_offset_ + end_));
    if (got < 0 && errno == EINTR) continue;
    return static_cast<long>(got);
  }
}

// Both offset() and window_offset_ + end_, where the next read starts, come out unchanged. With
// pos_ 262143 and end_ 262144, the one byte left moves to index 0, window_offset_ grows by 262143
// and end_ becomes 1.
void InputSource::keep_unread_bytes() {
  std::size_t keep = end_ - pos_;
  if (keep > 0) std::memmove(buffer_, data_ + pos_, keep);
  window_offset_ += pos_;
  pos_ = 0;
  end_ = keep;
}

// Windows start on a page boundary: with 4096-byte pages, a next byte at offset 5000 gives start
// 4096 and skipped 904. The span is left empty at that byte for hold_mapped to extend. Unread
// bytes of the previous window need no copying, as the new one covers them again.
bool InputSource::map_next_window(std::size_t least) {
  const std::uint64_t at = window_offset_ + pos_;
  const std::size_t page = MappedWindow::page_size();
  const std::uint64_t start = at / page * page;
  if (start >= mapped_end_) return false;
  const std::size_t length =
      static_cast<std::size_t>(std::min<std::uint64_t>(map_window_, mapped_end_ - start));
  const std::size_t skipped = static_cast<std::size_t>(at - start);
  if (length < skipped + least + kTextSlack) return false;
  if (!window_.map(fd_, start, length)) return false;
  data_ = window_.data();
  window_start_ = window_offset_ = start;
  window_end_ = length - kTextSlack;
  pos_ = end_ = skipped;
  return true;
}

// Unread bytes are dropped and read again from the file, so `at` must be taken before use_buffer
// resets the position, and an owned descriptor must be moved back to it.
void InputSource::read_rest_through_buffer() {
  const std::uint64_t at = window_offset_ + pos_;
  maps_file_ = false;
  window_.unmap();
  use_buffer(kBufferSize, at);
  if (owns_fd_ && lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0) read_failed_ = true;
}

// The offset comparison matters after a seek: data_ may still point at the window while pos_ no
// longer counts from its start.
bool InputSource::holds_window() const {
  return window_.is_mapped() && data_ == window_.data() && window_offset_ == window_start_;
}

void InputSource::note_window_fault() {
  if (holds_window() && window_.faulted()) hold_only_what_the_file_has();
}

bool InputSource::hold_mapped(std::size_t least) {
  note_window_fault();  // before the window is left: the bytes read from it may have been cut
  if (read_failed_) return false;
  if (!holds_window() || pos_ + least > window_end_) {
    if (!map_next_window(least)) {
      read_rest_through_buffer();
      return false;
    }
  }
  // Extends the span without ever shrinking it. With pos_ 904 and `least` 1, end_ becomes 263048,
  // or window_end_ if that is smaller.
  end_ = std::max(end_, std::min(window_end_, pos_ + std::max(least, kMappedHoldStep)));
  find_ctrl_z();  // reads every byte held: a page cut from the file faults here
  if (window_.faulted()) hold_only_what_the_file_has();
  return true;
}

// Lengths here count from the window's start. If the window starts at 1048576 and the file now has
// 1060000 bytes, at most 11424 are readable; a pos_ already beyond that leaves an empty span,
// never a negative one.
void InputSource::hold_only_what_the_file_has() {
  std::uint64_t readable = window_.readable_length();
  struct stat st;
  if (fstat(fd_, &st) == 0) {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    readable = std::min(readable, size > window_start_ ? size - window_start_ : 0);
  }
  if (readable >= end_) return;  // the page that faulted lies after the bytes held
  read_failed_ = true;
  end_ = std::max<std::size_t>(pos_, readable);
  find_ctrl_z();
}

bool InputSource::fill() {
  if (ctrl_z_seen_ || read_failed_ || memory_mode_ || (fd_ < 0 && producer_ == nullptr)) return false;
  if (maps_file_ && hold_mapped(end_ - pos_ + 1)) return end_ > pos_;  // one byte more than held
  // hold_mapped also returns false after a fault or a failed lseek, and then the buffer must not
  // be read.
  if (read_failed_) return false;
  keep_unread_bytes();  // at most one, for a CR awaiting its LF
  long n = read_more(buffer_ + end_, buffer_size_ - end_);
  if (n < 0) read_failed_ = true;
  if (n > 0) end_ += static_cast<std::size_t>(n);
  find_ctrl_z();
  return n > 0 || end_ > pos_;
}

std::size_t InputSource::peek(std::size_t n) {
  if (end_ - pos_ >= n || memory_mode_ || read_failed_ || (fd_ < 0 && producer_ == nullptr))
    return end_ - pos_;
  if (maps_file_ && hold_mapped(n)) return end_ - pos_;
  if (read_failed_) return end_ - pos_;
  keep_unread_bytes();
  // One read may deliver less than asked, as from a pipe, hence the loop. When `n` exceeds the
  // buffer, the room left reaches 0, read_more returns 0 and the loop ends with a full buffer.
  while (end_ < n) {
    long got = read_more(buffer_ + end_, buffer_size_ - end_);
    if (got < 0) read_failed_ = true;
    if (got <= 0) break;
    end_ += static_cast<std::size_t>(got);
  }
  find_ctrl_z();
  return end_ - pos_;
}

bool InputSource::has_next_byte() {
  if (pos_ + 1 < end_) return true;
  // At the end of the input fill still returns true for the one unread byte, so the position has
  // to be tested again.
  return fill() && pos_ + 1 < end_;
}

// Copies bytes unchanged in either mode: CR LF pairs are not joined, and a Ctrl-Z in the span is
// delivered like any other byte.
std::size_t InputSource::read(void* out, std::size_t n) {
  char* dst = static_cast<char*>(out);
  std::size_t done = 0;
  while (done < n) {
    if (pos_ == end_ && !fill()) break;
    std::size_t chunk = end_ - pos_;
    if (chunk > n - done) chunk = n - done;
    std::memcpy(dst + done, data_ + pos_, chunk);
    pos_ += chunk;
    done += chunk;
  }
  return done;
}

// Callers must make sure that pos_ is below ctrl_z_at_, or the unsigned limit would wrap. On
// false, pos_ has not moved, so read_line_slowly can start the same line afresh.
bool InputSource::read_held_line(Line& line) {
  std::size_t limit = ctrl_z_at_ - pos_;  // bytes before a Ctrl-Z or the end
  // The extra byte admits a CR LF line whose text is exactly kMaxLineChars long once the pair has
  // become one newline.
  if (limit > kMaxLineChars + 1) limit = kMaxLineChars + 1;
  const char* start = data_ + pos_;
  const char* newline = static_cast<const char*>(std::memchr(start, '\n', limit));
  if (newline == nullptr) return false;
  std::size_t taken = static_cast<std::size_t>(newline - start) + 1;
  std::size_t kept = taken - 1;
  if (kept > 0 && start[kept - 1] == '\r') --kept;  // CR LF reads as one newline
  if (kept + 1 > kMaxLineChars) return false;
  std::memcpy(line.text, start, kept);
  line.text[kept] = '\n';
  line.text[kept + 1] = '\0';
  line.length = static_cast<int>(kept + 1);
  pos_ += taken;
  return true;
}

// Handles lines that cross a refill, overlong lines, a Ctrl-Z and binary mode. A line longer than
// kMaxLineChars is returned in pieces, the earlier ones without a newline. A Ctrl-Z that ends the
// input is not consumed, so the next call returns false.
bool InputSource::read_line_slowly(Line& line) {
  int length = 0;
  char* text = line.text;
  while (static_cast<std::size_t>(length) < kMaxLineChars) {
    if (pos_ == end_ && !fill()) break;
    // Copy ordinary characters in one run, up to the next special byte.
    const char* start = data_ + pos_;
    std::size_t avail = end_ - pos_;
    std::size_t room = kMaxLineChars - static_cast<std::size_t>(length);
    if (avail > room) avail = room;
    std::size_t i = 0;
    while (i < avail) {
      char c = start[i];
      if (c == '\n' || c == '\r' || c == kCtrlZ) break;
      ++i;
    }
    std::memcpy(text + length, start, i);
    length += static_cast<int>(i);
    pos_ += i;
    if (i < avail) {
      char c = start[i];
      if (c == '\n') {
        text[length++] = '\n';
        ++pos_;
        break;
      }
      if (c == kCtrlZ && text_mode_ && producer_ == nullptr) {
        ctrl_z_seen_ = true;
        break;
      }
      // has_next_byte may refill and move the bytes, which leaves `start` stale; hence the new
      // lookup through data_ and pos_, and the use of the saved `c` below. A CR without an LF
      // after it is kept as a character.
      if (c == '\r' && text_mode_ && has_next_byte() && data_[pos_ + 1] == '\n') {
        text[length++] = '\n';
        pos_ += 2;
        break;
      }
      text[length++] = c;
      ++pos_;
    }
  }
  text[length] = '\0';
  line.length = length;
  return length > 0;
}

}  // namespace travo
