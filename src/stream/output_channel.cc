// Buffered CR LF output with detection of failed writes.
#include "stream/output_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>

#include "stream/fatal_stop.h"

namespace travo {
namespace {

// Writes all of `n` bytes to `fd`; false on any failure.
bool write_all(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

// Writes all the bytes of the `count` pieces to `fd`, one after another,
// in one call where the system takes them so; false on any failure. The
// pieces are used up.
bool write_pieces(int fd, iovec* pieces, int count) {
  while (count > 0) {
    if (pieces->iov_len == 0) {
      ++pieces;
      --count;
      continue;
    }
    ssize_t done = ::writev(fd, pieces, std::min(count, IOV_MAX));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    for (auto n = static_cast<std::size_t>(done); n > 0;) {
      std::size_t taken = std::min(n, pieces->iov_len);
      pieces->iov_base = static_cast<char*>(pieces->iov_base) + taken;
      pieces->iov_len -= taken;
      n -= taken;
      if (pieces->iov_len == 0 && count > 1) {
        ++pieces;
        --count;
      }
    }
  }
  return true;
}

// Writes all of `first` and then all of `second` to `fd`; false on any
// failure.
bool write_both(int fd, const char* first, std::size_t first_n, const char* second, std::size_t second_n) {
  iovec pieces[2] = {{const_cast<char*>(first), first_n}, {const_cast<char*>(second), second_n}};
  return write_pieces(fd, pieces, 2);
}

}  // namespace

bool OutputChannel::open_file(const std::string& path) {
  close_quietly();
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  open_descriptor(fd);
  return true;
}

void OutputChannel::open_descriptor(int fd) {
  close_quietly();
  fd_ = fd;
  preallocated_ = reserving_ = false;
  written_ = reserve_target_ = reserved_end_ = 0;
  allocate(kDefaultBufferSize);
}

void OutputChannel::preallocate(std::uint64_t bytes) {
  struct stat st;
  if (fd_ < 0 || bytes == 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  reserve_target_ = bytes;
  reserving_ = true;
  reserve_next_step();
}

void OutputChannel::reserve_next_step() {
  std::uint64_t from = std::max(reserved_end_, written_);
  // Within the size expected, room goes up to it and no further; a file
  // that has outgrown it is given a whole step more.
  std::uint64_t to =
      from < reserve_target_ ? std::min(reserve_target_, from + kReserveStep) : from + kReserveStep;
  std::uint64_t still_to_take = std::max(reserve_target_, to) - written_;
  struct statvfs fs;
  bool ample = fstatvfs(fd_, &fs) == 0 &&
               static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize >= kReserveFreeFactor * still_to_take;
  // The file keeps its size: room beyond the end is the file system's
  // business until the file is closed. Failure costs nothing but speed.
  if (!ample ||
      fallocate(fd_, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from), static_cast<off_t>(to - from)) != 0) {
    reserving_ = false;
    return;
  }
  preallocated_ = true;
  reserved_end_ = to;
}

bool OutputChannel::trim_preallocation() {
  if (!preallocated_) return true;
  preallocated_ = false;
  off_t end = lseek(fd_, 0, SEEK_CUR);
  return end >= 0 && ftruncate(fd_, end) == 0;
}

void OutputChannel::open_memory(std::string* sink, std::size_t buffer_size, std::size_t limit) {
  close_quietly();
  sink_ = sink;
  sink_limit_ = limit;
  allocate(buffer_size);
}

void OutputChannel::allocate(std::size_t buffer_size) {
  if (allocated_ != buffer_size) {
    delete[] buffer_;
    buffer_ = new char[buffer_size + buffer_size / 4 + kTextSlack];
    allocated_ = buffer_size;
  }
  capacity_ = buffer_size;
  held_reserve_ = buffer_size / 4;
  used_ = held_ = 0;
  failed_ = false;
}

void OutputChannel::write(const char* text, std::size_t n) {
  if (!is_open() || failed_) return;
  // Most texts are single short lines: copy them in one pass when the
  // buffer has room for every character doubled.
  if (used_ + 2 * n <= capacity_) {
    char* out = buffer_ + used_;
    char* start = out;
    for (std::size_t i = 0; i < n; ++i) {
      char c = text[i];
      if (c == '\n') *out++ = '\r';
      *out++ = c;
    }
    used_ += static_cast<std::size_t>(out - start);
    return;
  }
  while (n > 0) {
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', n));
    if (newline == nullptr) {
      put(text, n);
      return;
    }
    std::size_t run = static_cast<std::size_t>(newline - text);
    put(text, run);
    put("\r\n", 2);
    text = newline + 1;
    n -= run + 1;
  }
}

bool OutputChannel::make_held_room(std::size_t n) {
  const std::size_t room = capacity_ + held_reserve_;
  const std::size_t wanted = held_ + n + kTextSlack;
  if (wanted > room) return false;
  if (used_ + wanted > room) write_out_before_held();
  return used_ + wanted <= room;
}

void OutputChannel::write_out_capacity() {
  const bool ok = sink_ != nullptr ? append_to_sink(buffer_, capacity_) : write_all(fd_, buffer_, capacity_);
  if (!ok) {
    used_ = 0;
    failed_ = true;
    fatal_error(true, write_failure_);
  }
  if (sink_ == nullptr) note_written(capacity_);
  used_ -= capacity_;
  std::memcpy(buffer_, buffer_ + capacity_, used_);
}

void OutputChannel::write_out_before_held() {
  std::size_t body = used_;
  if (sink_ == nullptr) {
    std::uint64_t cut = (written_ + used_) / kWriteAlignment * kWriteAlignment;
    body = cut > written_ ? static_cast<std::size_t>(cut - written_) : 0;
  }
  if (body == 0) return;
  bool ok = sink_ != nullptr ? append_to_sink(buffer_, body) : write_all(fd_, buffer_, body);
  if (!ok) {
    used_ = held_ = 0;
    failed_ = true;
    fatal_error(true, write_failure_);
  }
  if (sink_ == nullptr) note_written(body);
  std::memmove(buffer_, buffer_ + body, used_ - body + held_);
  used_ -= body;
}

bool OutputChannel::append_to_sink(const char* text, std::size_t n) {
  if (sink_->size() + n > sink_limit_) return false;
  // A text that finds no memory fails like a write to a full disk.
  try {
    sink_->append(text, n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool OutputChannel::flush_raw() {
  if (used_ == 0) return true;
  bool ok = true;
  if (sink_ != nullptr) {
    ok = append_to_sink(buffer_, used_);
  } else {
    ok = write_all(fd_, buffer_, used_);
    if (ok) note_written(used_);
  }
  used_ = 0;
  return ok;
}

void OutputChannel::flush() {
  if (!flush_raw()) {
    failed_ = true;
    fatal_error(true, write_failure_);
  }
}

void OutputChannel::put_across(const char* text, std::size_t n) {
  std::size_t room = capacity_ - used_;
  std::memcpy(buffer_ + used_, text, room);
  used_ = capacity_;
  flush();
  text += room;
  n -= room;
  if (n > capacity_) {
    direct(text, n);
    return;
  }
  std::memcpy(buffer_, text, n);
  used_ = n;
}

void OutputChannel::write_long(const char* text, std::size_t n) {
  std::uint64_t start = written_ + used_;
  std::uint64_t cut = (start + n) / kWriteAlignment * kWriteAlignment;
  if (sink_ != nullptr || cut <= start) {
    flush();
    direct(text, n);
    return;
  }
  std::size_t body = static_cast<std::size_t>(cut - start);
  if (!write_both(fd_, buffer_, used_, text, body)) {
    used_ = 0;
    failed_ = true;
    fatal_error(true, write_failure_);
  }
  note_written(used_ + body);
  used_ = 0;
  put(text + body, n - body);
}

void OutputChannel::write_encoded_all(const std::string_view* texts, std::size_t count) {
  if (!is_open() || failed_) return;
  std::size_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += texts[i].size();
  std::uint64_t start = written_ + used_;
  std::uint64_t cut = (start + total) / kWriteAlignment * kWriteAlignment;
  if (sink_ != nullptr || count > kMostTextsAtOnce || cut <= start) {
    for (std::size_t i = 0; i < count; ++i) write_encoded(texts[i].data(), texts[i].size());
    return;
  }
  // The pieces of one write: what the buffer holds, then the texts up to
  // the cut, which may fall inside text `k`, after `taken` bytes of it.
  iovec pieces[kMostTextsAtOnce + 1];
  pieces[0] = {buffer_, used_};
  std::size_t body = static_cast<std::size_t>(cut - written_), left = body - used_, k = 0, taken = 0;
  int n = 1;
  while (left > 0) {
    std::size_t take = std::min(left, texts[k].size());
    pieces[n++] = {const_cast<char*>(texts[k].data()), take};
    left -= take;
    if (take < texts[k].size()) {
      taken = take;
      break;
    }
    ++k;
  }
  used_ = 0;
  write_pieces_or_stop(pieces, n, body);
  // The rest, shorter than kWriteAlignment, waits in the buffer.
  for (; k < count; ++k, taken = 0) put(texts[k].data() + taken, texts[k].size() - taken);
}

void OutputChannel::write_pieces_or_stop(iovec* pieces, int count, std::size_t bytes) {
  if (!write_pieces(fd_, pieces, count)) {
    failed_ = true;
    fatal_error(true, write_failure_);
  }
  note_written(bytes);
}

void OutputChannel::direct(const char* text, std::size_t n) {
  bool ok;
  if (sink_ != nullptr) {
    ok = append_to_sink(text, n);
  } else {
    ok = write_all(fd_, text, n);
    if (ok) note_written(n);
  }
  if (!ok) {
    failed_ = true;
    fatal_error(true, write_failure_);
  }
}

void OutputChannel::close() {
  if (!is_open()) return;
  held_ = 0;
  if (!failed_) flush();
  bool ok = true;
  if (fd_ >= 0) {
    ok = trim_preallocation();
    ok = ::close(fd_) == 0 && ok;
  }
  fd_ = -1;
  sink_ = nullptr;
  if (!ok && !failed_) {
    failed_ = true;
    fatal_error(true, write_failure_);
  }
}

void OutputChannel::close_quietly() {
  if (!is_open()) return;
  held_ = 0;
  if (!failed_) flush_raw();
  if (fd_ >= 0) {
    trim_preallocation();
    ::close(fd_);
  }
  fd_ = -1;
  sink_ = nullptr;
  used_ = 0;
}

void OutputChannel::release() {
  close_quietly();
  delete[] buffer_;
  buffer_ = nullptr;
  allocated_ = capacity_ = held_reserve_ = 0;
}

}  // namespace travo
