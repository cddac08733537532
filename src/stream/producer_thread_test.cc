// Tests of the maker of bytes run ahead of its reader.
#include "stream/producer_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "stream/fatal_stop.h"

namespace travo {
namespace {

// Makes a numbered text a few bytes at a time and, when `stop_after` is
// reached, stops the run as a drawing that ends too soon does.
class CountingMaker : public ByteProducer {
 public:
  CountingMaker(std::size_t length, std::size_t piece, std::size_t stop_after)
      : piece_(piece), stop_after_(stop_after) {
    for (std::size_t i = 0; text_.size() < length; ++i) text_ += std::to_string(i) + "\n";
    text_.resize(length);
  }
  std::size_t produce(char* out, std::size_t room) override {
    if (at_ == stop_after_) fatal_error(true, "UNEXPECTED END OF FILE");
    std::size_t n = std::min({room, piece_, text_.size() - at_, stop_after_ - at_});
    text_.copy(out, n, at_);
    at_ += n;
    return n;
  }
  int source_fd() const override { return 42; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t stop_after_;
  std::size_t at_ = 0;
};

constexpr std::size_t kNoStop = static_cast<std::size_t>(-1);

// Reads `producer` to its end in pieces of `room`; `stopped` tells whether
// it ended with a stop.
std::string read_all(ByteProducer& producer, std::size_t room, bool& stopped) {
  std::string text;
  std::string piece(room, '\0');
  stopped = false;
  try {
    while (std::size_t n = producer.produce(piece.data(), room)) text.append(piece, 0, n);
  } catch (const FatalStop& stop) {
    stopped = std::string(stop.message) == "UNEXPECTED END OF FILE";
  }
  return text;
}

struct Case {
  std::size_t length, piece, buffer_bytes, room;
  int buffers;
  std::size_t stop_after;
};

TEST(ProducerThreadTest, ReaderGetsEveryByteInOrderAndThenTheMakersStop) {
  const Case cases[] = {
      {100000, 7, 4096, 333, 4, kNoStop},  // many buffers, read in odd pieces
      {100000, 5000, 1000, 100000, 2, kNoStop},
      {8192, 64, 4096, 4096, 2, kNoStop},  // ends exactly at a buffer's end
      {0, 1, 16, 16, 1, kNoStop},          // nothing made
      {50000, 13, 1024, 500, 3, 33333},    // stops within a buffer
      {50000, 64, 1024, 500, 3, 4096},     // stops at a buffer's end
      {50000, 64, 1024, 500, 3, 0},        // stops before any byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes, stop after " + std::to_string(c.stop_after));
    auto maker = std::make_unique<CountingMaker>(c.length, c.piece, c.stop_after);
    std::string expected = maker->text().substr(0, std::min(c.length, c.stop_after));
    ProducerThread producer(std::move(maker), c.buffer_bytes, c.buffers);
    bool stopped;
    EXPECT_EQ(read_all(producer, c.room, stopped), expected);
    EXPECT_EQ(stopped, c.stop_after != kNoStop);
    char after[8];
    EXPECT_EQ(producer.produce(after, sizeof after), 0u) << "the end stays the end";
  }
}

TEST(ProducerThreadTest, GivesTheMakersFileAndLetsGoUnread) {
  auto producer =
      std::make_unique<ProducerThread>(std::make_unique<CountingMaker>(1 << 20, 100, kNoStop), 1024, 2);
  EXPECT_EQ(producer->source_fd(), 42);
  char first[10];
  EXPECT_EQ(producer->produce(first, sizeof first), sizeof first);
  EXPECT_EQ(std::string(first, 2), "0\n");
  producer.reset();  // the thread, waiting on full buffers, ends
}

}  // namespace
}  // namespace travo
