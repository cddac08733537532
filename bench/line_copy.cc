// The floor a line-by-line translator is measured against: copies a file
// line by line, finding each line end with memchr and writing each line
// unchanged.
//
//   travo_line_copy IN OUT
//
// The input is read 1 MiB at a time; a line that runs past the end of what
// is held is kept for the next read. Each line is copied into a 1 MiB
// output buffer, written out whenever the next line would not fit.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

class Writer {
 public:
  explicit Writer(int fd) : fd_(fd), buffer_(kBufferSize) {}
  // Copies the line into the buffer; false when a write failed.
  bool line(const char* text, std::size_t n) {
    if (used_ + n > buffer_.size() && !flush()) return false;
    if (n > buffer_.size()) return write_all(text, n);
    std::memcpy(buffer_.data() + used_, text, n);
    used_ += n;
    return true;
  }
  bool flush() {
    bool written = write_all(buffer_.data(), used_);
    used_ = 0;
    return written;
  }

 private:
  bool write_all(const char* text, std::size_t n) {
    while (n > 0) {
      ssize_t done = ::write(fd_, text, n);
      if (done <= 0) return false;
      text += done;
      n -= static_cast<std::size_t>(done);
    }
    return true;
  }
  int fd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};

// Copies every line of `in` to `out`; false when a read or write failed.
bool copy_lines(int in, Writer& out) {
  std::vector<char> buffer(kBufferSize);
  std::size_t held = 0;
  for (;;) {
    ssize_t got = ::read(in, buffer.data() + held, buffer.size() - held);
    if (got < 0) return false;
    if (got == 0) return out.line(buffer.data(), held) && out.flush();
    held += static_cast<std::size_t>(got);
    const char* p = buffer.data();
    const char* end = p + held;
    while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      const char* line_end = static_cast<const char*>(found) + 1;
      if (!out.line(p, static_cast<std::size_t>(line_end - p))) return false;
      p = line_end;
    }
    held = static_cast<std::size_t>(end - p);
    if (held == buffer.size()) {  // one line longer than the buffer: passed on as it is
      if (!out.line(p, held)) return false;
      held = 0;
    }
    std::memmove(buffer.data(), p, held);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: travo_line_copy IN OUT\n");
    return 2;
  }
  int in = ::open(argv[1], O_RDONLY);
  if (in < 0) {
    std::perror(argv[1]);
    return 1;
  }
  int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) {
    std::perror(argv[2]);
    return 1;
  }
  Writer writer(out);
  bool copied = copy_lines(in, writer);
  ::close(in);
  if (::close(out) != 0 || !copied) {
    std::perror("travo_line_copy");
    return 1;
  }
  return 0;
}
