// Tests of the input source: produced texts, sources taken over, and files
// read through the buffer and through mapped windows alike.
#include "stream/input_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/translation_harness.h"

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

// ---- Files read through the buffer and through mapped windows ----

const std::size_t kPage = MappedWindow::page_size();

// The ways a file is opened: through the buffer, through windows of two
// pages (whose ends fall where the tests put their odd bytes), and through
// the run's windows.
struct FileReading {
  const char* name;
  std::size_t map_window;
};
const FileReading kFileReadings[] = {
    {"buffer", 0}, {"two-page windows", 2 * kPage}, {"run's windows", InputSource::kFileWindow}};

// The first byte that a two-page window never holds: its last kTextSlack
// bytes are kept readable after the bytes held.
std::size_t first_window_end() { return 2 * kPage - kTextSlack; }

// A text of `size` bytes of short lines, `line` bytes each with its LF.
std::string short_lines(std::size_t size, std::size_t line) {
  std::string text;
  while (text.size() < size) text += std::string(line - 1, 'a' + static_cast<char>(text.size() % 26)) + "\n";
  text.resize(size);
  return text;
}

struct FileCase {
  const char* name;
  std::string text;
};

std::vector<FileCase> file_cases() {
  const std::size_t end = first_window_end();
  std::string crlf_split = short_lines(end - 1, 10) + "\r\n" + short_lines(3 * kPage, 7);
  std::string crlf_lines;
  while (crlf_lines.size() < 5 * kPage) crlf_lines += "  8\r\nLAYER\r\n";
  std::string long_across = short_lines(end - 100, 9) + std::string(400, 'L') + "\n" + short_lines(kPage, 5);
  std::string ctrl_z = short_lines(end - 3, 6) + "ab\x1A" + "cd\nef\n" + short_lines(kPage, 4);
  return {
      {"empty", ""},
      {"less than a page", short_lines(kPage - 5, 8)},
      {"lines across window ends", short_lines(7 * kPage + 123, 13)},
      {"CR LF split across a window end", crlf_split},
      {"CR LF lines", crlf_lines},
      {"a line longer than a line buffer across a window end", long_across},
      {"a Ctrl-Z just before a window end", ctrl_z},
      {"a whole number of pages", short_lines(4 * kPage, 16)},
      {"a whole number of pages, no newline at the end", short_lines(3 * kPage - 1, 11) + "x"},
      {"a page and a few bytes", short_lines(kPage + 3, 11)},
  };
}

// Reads every line as read_text_line gives it.
std::vector<std::string> lines_of(InputSource& source) { return read_lines(source); }

// Reads every byte with get(), checking at each step that the kTextSlack
// bytes after those held can be read.
std::string bytes_touching_slack(InputSource& source) {
  std::string bytes;
  volatile char touched = 0;
  for (int c; (c = source.get()) >= 0;) {
    bytes += static_cast<char>(c);
    const char* after = source.cursor() + source.held();
    for (std::size_t i = 0; i < kTextSlack; ++i) touched = after[i];
  }
  (void)touched;
  return bytes;
}

class FileReadingTest : public ::testing::TestWithParam<FileReading> {
 protected:
  // Opens `text` written to a file as the test's way says.
  void open(InputSource& source, const std::string& text) {
    test::write_file(path_, text);
    ASSERT_TRUE(source.open_file(path_, GetParam().map_window));
  }
  test::TempDir dir_;
  const std::string path_ = dir_.file("in.dxf");
};

TEST_P(FileReadingTest, LinesReadAsFromMemory) {
  for (const FileCase& c : file_cases()) {
    InputSource memory;
    memory.open_memory(c.text);
    InputSource file;
    open(file, c.text);
    EXPECT_EQ(lines_of(memory), lines_of(file)) << c.name;
    EXPECT_FALSE(file.read_failed()) << c.name;
  }
}

TEST_P(FileReadingTest, BytesReadAsFromMemoryAndTheSlackAfterThemStaysReadable) {
  for (const FileCase& c : file_cases()) {
    for (bool text_mode : {true, false}) {
      InputSource memory;
      memory.open_memory(c.text);
      memory.set_text_mode(text_mode);
      InputSource file;
      open(file, c.text);
      file.set_text_mode(text_mode);
      EXPECT_EQ(bytes_touching_slack(memory), bytes_touching_slack(file)) << c.name << text_mode;
      EXPECT_FALSE(file.read_failed()) << c.name;
    }
  }
}

TEST_P(FileReadingTest, PeekAndReadAcrossWindowEnds) {
  const std::string text = short_lines(6 * kPage + 77, 17);
  InputSource file;
  open(file, text);
  file.set_text_mode(false);
  std::string got;
  char piece[1000];
  for (std::size_t n : {1u, 999u, 6u, 4000u, 1000u, 13u}) {
    while (file.held() >= 6) got += static_cast<char>(file.get());  // bring a window end near
    EXPECT_EQ(std::min<std::size_t>(6, text.size() - got.size()), std::min<std::size_t>(6, file.peek(6)));
    std::size_t read = file.read(piece, std::min(n, sizeof piece));
    got.append(piece, read);
  }
  while (std::size_t read = file.read(piece, sizeof piece)) got.append(piece, read);
  EXPECT_EQ(text, got);
}

TEST_P(FileReadingTest, SeeksAndViewsReadFromAnyOffset) {
  const std::string text = short_lines(9 * kPage + 5, 7);
  InputSource file;
  open(file, text);
  file.set_text_mode(false);
  for (std::uint64_t offset :
       {std::uint64_t{0}, 5 * kPage - 3, 2 * kPage, 9 * kPage, 9 * kPage + 5, kPage + 1}) {
    ASSERT_TRUE(file.seek(offset));
    char piece[300];
    std::size_t read = file.read(piece, sizeof piece);
    EXPECT_EQ(text.substr(offset, sizeof piece), std::string(piece, read)) << offset;
    for (std::size_t hold : {2u, 64u * 1024}) {
      InputSource view;
      view.open_view(file, offset, hold);
      view.set_text_mode(false);
      std::string rest;
      for (int c; (c = view.get()) >= 0;) rest += static_cast<char>(c);
      EXPECT_EQ(text.substr(offset), rest) << offset << " " << hold;
    }
  }
}

TEST_P(FileReadingTest, TakeOverKeepsTheWindowAndThePosition) {
  const std::string text = short_lines(5 * kPage, 10);
  InputSource first;
  open(first, text);
  first.set_text_mode(false);
  char piece[2 * 4096 + 7];
  ASSERT_EQ(sizeof piece, first.read(piece, sizeof piece));
  InputSource second;
  second.take_over(first);
  std::string rest;
  for (int c; (c = second.get()) >= 0;) rest += static_cast<char>(c);
  EXPECT_EQ(text.substr(sizeof piece), rest);
}

INSTANTIATE_TEST_SUITE_P(Ways, FileReadingTest, ::testing::ValuesIn(kFileReadings), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
  return name;
});

}  // namespace
}  // namespace travo
