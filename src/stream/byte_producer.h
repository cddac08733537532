// A maker of bytes that an input source can read as if they were a file:
// the text of a drawing produced while it is read.
#ifndef TRAVO_STREAM_BYTE_PRODUCER_H_
#define TRAVO_STREAM_BYTE_PRODUCER_H_

#include <cstddef>

namespace travo {

class ByteProducer {
 public:
  virtual ~ByteProducer() = default;

  // Writes the next bytes of the text, at most `room` (which is never 0),
  // at `out` and returns how many it wrote; 0 only once the text has ended.
  // May end the run with a FatalStop.
  virtual std::size_t produce(char* out, std::size_t room) = 0;

  // The descriptor of the file the text is made from, or -1: which file is
  // being translated, for the checks that no output overwrites it.
  virtual int source_fd() const { return -1; }
};

}  // namespace travo

#endif  // TRAVO_STREAM_BYTE_PRODUCER_H_
