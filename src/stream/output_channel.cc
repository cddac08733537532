// Buffered CR LF output with detection of failed writes.
#include "stream/output_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  preallocated_ = false;
  allocate(kDefaultBufferSize);
}

void OutputChannel::preallocate(std::uint64_t bytes) {
  struct stat st;
  if (fd_ < 0 || bytes == 0 || fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
  // The file keeps its size: room beyond the end is the file system's
  // business until the file is closed. Failure costs nothing but speed.
  preallocated_ = true;
  (void)fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes));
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
    buffer_ = new char[buffer_size + kTextSlack];
    allocated_ = buffer_size;
  }
  capacity_ = buffer_size;
  used_ = 0;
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

bool OutputChannel::flush_raw() {
  if (used_ == 0) return true;
  bool ok = true;
  if (sink_ != nullptr) {
    ok = sink_->size() + used_ <= sink_limit_;
    if (ok) sink_->append(buffer_, used_);
  } else {
    ok = write_all(fd_, buffer_, used_);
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

void OutputChannel::direct(const char* text, std::size_t n) {
  bool ok;
  if (sink_ != nullptr) {
    ok = sink_->size() + n <= sink_limit_;
    if (ok) sink_->append(text, n);
  } else {
    ok = write_all(fd_, text, n);
  }
  if (!ok) {
    failed_ = true;
    fatal_error(true, write_failure_);
  }
}

void OutputChannel::close() {
  if (!is_open()) return;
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
  allocated_ = capacity_ = 0;
}

}  // namespace travo
