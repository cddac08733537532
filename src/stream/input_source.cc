// Buffered reading of the TRANSLATE file.
#include "stream/input_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace travo {
namespace {

constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

bool InputSource::open_file(const std::string& path) {
  close();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  if (!buffer_) buffer_.reset(new char[kBufferSize + kTextSlack]());
  data_ = buffer_.get();
  pos_ = end_ = ctrl_z_at_ = 0;
  window_offset_ = 0;
  text_mode_ = true;
  ctrl_z_seen_ = false;
  return true;
}

void InputSource::open_memory(std::string data) {
  close();
  memory_mode_ = true;
  memory_ = std::move(data);
  end_ = memory_.size();
  memory_.append(kTextSlack, '\0');  // readable slack for the line scan
  data_ = memory_.data();
  pos_ = 0;
  window_offset_ = 0;
  text_mode_ = true;
  ctrl_z_seen_ = false;
  find_ctrl_z();
}

void InputSource::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  memory_mode_ = false;
  memory_.clear();
  data_ = nullptr;
  pos_ = end_ = ctrl_z_at_ = 0;
}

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
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  window_offset_ = offset;
  pos_ = end_ = ctrl_z_at_ = 0;
  return true;
}

bool InputSource::fill() {
  if (ctrl_z_seen_ || memory_mode_ || fd_ < 0) return false;
  // Keep the unread bytes (at most one, for a CR awaiting its LF).
  std::size_t keep = end_ - pos_;
  if (keep > 0) std::memmove(buffer_.get(), data_ + pos_, keep);
  window_offset_ += pos_;
  pos_ = 0;
  end_ = keep;
  for (;;) {
    ssize_t n = ::read(fd_, buffer_.get() + end_, kBufferSize - end_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      find_ctrl_z();
      return end_ > pos_;
    }
    end_ += static_cast<std::size_t>(n);
    find_ctrl_z();
    return true;
  }
}

bool InputSource::has_next_byte() {
  if (pos_ + 1 < end_) return true;
  return fill() && pos_ + 1 < end_;
}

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

bool InputSource::read_held_line(Line& line) {
  std::size_t limit = ctrl_z_at_ - pos_;  // bytes before a Ctrl-Z or the end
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
      if (c == kCtrlZ && text_mode_) {
        ctrl_z_seen_ = true;
        break;
      }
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
