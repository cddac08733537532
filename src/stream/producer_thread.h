// A maker of bytes run ahead of its reader on a thread of its own: the text
// is made into a few large buffers while the reader takes the ones before.
#ifndef TRAVO_STREAM_PRODUCER_THREAD_H_
#define TRAVO_STREAM_PRODUCER_THREAD_H_

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "stream/byte_producer.h"

namespace travo {

class ProducerThread : public ByteProducer {
 public:
  // Starts a thread that calls `maker` for bytes, filling `buffers` buffers
  // of `buffer_bytes` each (both at least 1) in turn and waiting while all
  // of them are full. `maker` is called on that thread only, so it must
  // share no state with the reader. When the system gives no thread, the
  // reader's calls of produce call `maker` themselves.
  explicit ProducerThread(std::unique_ptr<ByteProducer> maker, std::size_t buffer_bytes = 1 << 20,
                          int buffers = 4);
  // Stops the thread after the call to `maker` under way, and waits for it.
  ~ProducerThread() override;
  ProducerThread(const ProducerThread&) = delete;
  ProducerThread& operator=(const ProducerThread&) = delete;

  // The bytes `maker` made, in its order. Once they are all taken, throws
  // what `maker` threw, if it threw; else returns 0.
  std::size_t produce(char* out, std::size_t room) override;
  int source_fd() const override { return source_fd_; }

 private:
  struct Buffer {
    std::vector<char> bytes;
    std::size_t size = 0;
  };

  void make_ahead();
  // Fills `buffer` from the maker; false once the maker has ended or
  // thrown.
  bool fill(Buffer& buffer);
  // Waits for the next full buffer, releasing the one taken; false when
  // the maker has ended and every buffer has been taken.
  bool next_buffer();

  std::unique_ptr<ByteProducer> maker_;  // used by the thread alone
  const int source_fd_;
  std::vector<Buffer> ring_;
  std::size_t taken_ = 0;    // bytes of the reader's buffer already taken
  std::size_t reading_ = 0;  // the reader's buffer in ring_
  bool holding_ = false;     // whether the reader holds ring_[reading_]

  std::mutex mutex_;
  std::condition_variable changed_;
  int full_ = 0;               // GUARDED_BY(mutex_): buffers made, not yet released
  bool maker_ended_ = false;   // GUARDED_BY(mutex_)
  bool stopping_ = false;      // GUARDED_BY(mutex_)
  std::exception_ptr thrown_;  // GUARDED_BY(mutex_)
  std::thread thread_;
};

}  // namespace travo

#endif  // TRAVO_STREAM_PRODUCER_THREAD_H_
