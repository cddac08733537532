// A temporary file for text that a memory buffer of bounded size cannot
// hold, gone from its folder from the moment it is made.
#ifndef TRAVO_STREAM_SPILL_FILE_H_
#define TRAVO_STREAM_SPILL_FILE_H_

#include <cstddef>
#include <cstdint>

namespace travo {

// The file is made on the first append, in $TMPDIR (or /tmp when that is
// not set), and its name is removed at once, so that it goes with the
// process however that ends, a kill included. Its room is given back by
// clear() and when the object goes.
class SpillFile {
 public:
  SpillFile() = default;
  ~SpillFile();
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;

  // Bytes held.
  std::uint64_t size() const { return size_; }

  // Appends `n` bytes. A file that cannot be made or written stops the run
  // with "Cannot write temporary file".
  void append(const char* text, std::size_t n);

  // Reads up to `n` bytes from `offset` (below size()) into `out` and
  // returns how many; a read that fails stops the run with "Cannot read
  // temporary file".
  std::size_t read_at(std::uint64_t offset, char* out, std::size_t n) const;

  // Forgets every byte and gives the room back; the file stays open for
  // the next use.
  void clear();

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

}  // namespace travo

#endif  // TRAVO_STREAM_SPILL_FILE_H_
