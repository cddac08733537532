// A window of a regular file mapped for reading, whose pages a cut of the
// file cannot turn into a crash: a page that can no longer be read reads
// as zeros, and the window says so (faulted()).
#ifndef TRAVO_STREAM_MAPPED_WINDOW_H_
#define TRAVO_STREAM_MAPPED_WINDOW_H_

#include <cstddef>
#include <cstdint>

namespace travo {

class MappedWindow {
 public:
  MappedWindow() = default;
  ~MappedWindow() { unmap(); }
  MappedWindow(const MappedWindow&) = delete;
  MappedWindow& operator=(const MappedWindow&) = delete;

  // The size of a page: offsets of windows are multiples of it.
  static std::size_t page_size();

  // Maps `length` bytes of the file `fd` from `offset`, a multiple of the
  // page size, after unmapping the window held. Returns false, with
  // nothing mapped, when the system refuses the mapping or no guard slot
  // is free; the caller then reads the file another way.
  bool map(int fd, std::uint64_t offset, std::size_t length);
  void unmap();
  bool is_mapped() const { return data_ != nullptr; }
  const char* data() const { return data_; }
  std::size_t length() const { return length_; }

  // True when a page of the window could not be read (the file was cut
  // while mapped, or the disk failed): that page reads as zeros.
  bool faulted() const { return readable_length() < length_; }
  // The bytes from the window's start up to the first page that faulted;
  // length() when none did.
  std::size_t readable_length() const;

  void swap(MappedWindow& other);

 private:
  char* data_ = nullptr;
  std::size_t length_ = 0;
  int slot_ = -1;  // the window's place among the guarded ranges
};

}  // namespace travo

#endif  // TRAVO_STREAM_MAPPED_WINDOW_H_
