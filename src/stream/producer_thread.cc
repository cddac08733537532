// A maker of bytes run ahead of its reader.
#include "stream/producer_thread.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

namespace travo {

ProducerThread::ProducerThread(std::unique_ptr<ByteProducer> maker, std::size_t buffer_bytes, int buffers)
    : maker_(std::move(maker)), source_fd_(maker_->source_fd()), ring_(static_cast<std::size_t>(buffers)) {
  for (Buffer& buffer : ring_) buffer.bytes.resize(buffer_bytes);
  try {
    thread_ = std::thread([this] { make_ahead(); });
  } catch (const std::system_error&) {
    // No thread to be had (a tight address-space limit, say): the reader's
    // own calls make the bytes.
  }
}

ProducerThread::~ProducerThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

// The thread fills the buffers in ring order; a buffer is its own while
// fewer than all are full, since the reader holds only full ones.
void ProducerThread::make_ahead() {
  std::size_t filling = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || full_ < static_cast<int>(ring_.size()); });
      if (stopping_) return;
    }
    bool more = fill(ring_[filling]);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++full_;
      maker_ended_ = !more;
    }
    changed_.notify_all();
    if (!more) return;
    filling = (filling + 1) % ring_.size();
  }
}

bool ProducerThread::fill(Buffer& buffer) {
  buffer.size = 0;
  try {
    while (buffer.size < buffer.bytes.size()) {
      std::size_t n = maker_->produce(buffer.bytes.data() + buffer.size, buffer.bytes.size() - buffer.size);
      if (n == 0) return false;
      buffer.size += n;
    }
  } catch (...) {
    std::lock_guard<std::mutex> lock(mutex_);
    thrown_ = std::current_exception();
    return false;
  }
  return true;
}

bool ProducerThread::next_buffer() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (holding_) {
    --full_;
    reading_ = (reading_ + 1) % ring_.size();
    holding_ = false;
    changed_.notify_all();
  }
  changed_.wait(lock, [this] { return full_ > 0 || maker_ended_; });
  if (full_ == 0) {
    if (thrown_ != nullptr) std::rethrow_exception(std::exchange(thrown_, nullptr));
    return false;
  }
  holding_ = true;
  taken_ = 0;
  return true;
}

std::size_t ProducerThread::produce(char* out, std::size_t room) {
  if (!thread_.joinable()) return maker_->produce(out, room);
  while (!holding_ || taken_ == ring_[reading_].size) {
    if (!next_buffer()) return 0;
  }
  const Buffer& buffer = ring_[reading_];
  std::size_t n = std::min(room, buffer.size - taken_);
  std::memcpy(out, buffer.bytes.data() + taken_, n);
  taken_ += n;
  return n;
}

}  // namespace travo
