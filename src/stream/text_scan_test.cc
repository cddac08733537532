// Tests of the sixteen-byte scans: line ends found and stored as CR LF.
#include "stream/text_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace travo {
namespace {

// "\n" stored as "\r\n", one byte at a time.
std::string crlf_of(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// copy_as_crlf of `text`, with slack after the source and room after the
// output filled with bytes that must not show.
std::string copied(const std::string& text) {
  std::vector<char> source(text.begin(), text.end());
  source.resize(text.size() + kTextSlack, '\n');  // line ends past the text must be left alone
  std::vector<char> out(2 * text.size() + 16, '#');
  std::size_t n = copy_as_crlf(out.data(), source.data(), text.size());
  return std::string(out.data(), n);
}

TEST(CopyAsCrlf, StoresEachLineEndAsCrLf) {
  const char* cases[] = {"",
                         "\n",
                         "A",
                         "  0\nLINE\n  8\n0\n",
                         "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
                         "0123456789abcde\n",
                         "0123456789abcdef\n",
                         "0123456789abcdef0123456789abcde\n",
                         "no line end at all, longer than sixteen bytes",
                         "A\rB\n\r\n"};
  for (const char* text : cases) EXPECT_EQ(crlf_of(text), copied(text)) << text;
}

TEST(CopyAsCrlf, RandomTextsOfEveryLengthAndDensity) {
  std::mt19937 random(15);
  for (int density : {0, 2, 5, 30, 100}) {
    for (std::size_t length = 0; length <= 80; ++length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<int>(random() % 100) < density ? '\n' : static_cast<char>('a' + random() % 26);
      }
      EXPECT_EQ(crlf_of(text), copied(text)) << density << " " << length;
    }
  }
}

}  // namespace
}  // namespace travo
