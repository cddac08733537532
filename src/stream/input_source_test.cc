// Tests of the input source: produced texts and sources taken over.
#include "stream/input_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace travo {
namespace {

// Serves a text a few bytes at a time, as a producer that makes its text
// unit by unit does.
class PieceProducer : public ByteProducer {
 public:
  PieceProducer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  std::size_t produce(char* out, std::size_t room) override {
    std::size_t n = std::min({room, piece_, text_.size() - at_});
    text_.copy(out, n, at_);
    at_ += n;
    return n;
  }
  int source_fd() const override { return 42; }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

std::vector<std::string> read_lines(InputSource& source) {
  std::vector<std::string> lines;
  Line line;
  while (source.read_text_line(line)) lines.emplace_back(line.view());
  return lines;
}

TEST(InputSourceTest, ProducedTextReadsLineByLineWhateverItsPieces) {
  const std::string long_value(300, 'x');
  const std::string text = "  0\nLINE\n  1\n" + long_value +
                           "\n  8\nA\x1A"
                           "B\n";
  for (std::size_t piece : {1, 3, 16, 4096}) {
    InputSource source;
    source.open_producer(std::make_unique<PieceProducer>(text, piece));
    std::vector<std::string> expected = {"  0\n",
                                         "LINE\n",
                                         "  1\n",
                                         long_value.substr(0, kMaxLineChars),
                                         long_value.substr(kMaxLineChars) + "\n",
                                         "  8\n",
                                         "A\x1A"
                                         "B\n"};  // a Ctrl-Z is a byte of a produced value
    EXPECT_EQ(expected, read_lines(source)) << piece;
    EXPECT_TRUE(source.is_produced());
    EXPECT_FALSE(source.is_positional());  // read forward only: no threads at offsets
    EXPECT_EQ(42, source.fd());            // the file the text is made from
  }
}

TEST(InputSourceTest, TakeOverKeepsTheBytesHeldAndThePosition) {
  InputSource first;
  first.open_memory("  0\nSECTION\n  2\nHEADER\n");
  Line line;
  ASSERT_TRUE(first.read_text_line(line));
  first.peek(1024);
  InputSource second;
  second.take_over(first);
  EXPECT_FALSE(first.is_open());
  EXPECT_EQ((std::vector<std::string>{"SECTION\n", "  2\n", "HEADER\n"}), read_lines(second));
}

}  // namespace
}  // namespace travo
