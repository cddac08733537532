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

using CopyFunction = std::size_t (*)(char*, const char*, std::size_t);

// The copy of `text` that `copy` (copy_as_crlf or its plain path) makes,
// with slack after the source and room after the output filled with
// bytes that must not show.
std::string copied(const std::string& text, CopyFunction copy) {
  std::vector<char> source(text.begin(), text.end());
  source.resize(text.size() + kTextSlack, '\n');  // line ends past the text must be left alone
  const std::size_t room = 2 * text.size() + 16;
  std::vector<char> out(room + 16, '#');
  std::size_t n = copy(out.data(), source.data(), text.size());
  EXPECT_EQ(std::string(16, '#'), std::string(out.data() + room, 16)) << "stored past its room: " << text;
  return std::string(out.data(), n);
}

constexpr CopyFunction kCopies[] = {copy_as_crlf, copy_as_crlf_line_by_line};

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
  for (CopyFunction copy : kCopies) {
    for (const char* text : cases) EXPECT_EQ(crlf_of(text), copied(text, copy)) << text;
  }
}

TEST(CopyAsCrlf, RandomTextsOfEveryLengthAndDensity) {
  std::mt19937 random(15);
  for (int density : {0, 2, 5, 30, 100}) {
    for (std::size_t length = 0; length <= 80; ++length) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<int>(random() % 100) < density ? '\n' : static_cast<char>('a' + random() % 26);
      }
      for (CopyFunction copy : kCopies)
        EXPECT_EQ(crlf_of(text), copied(text, copy)) << density << " " << length;
    }
  }
}

// The text that copy_crlf_as_lf makes of `text`, with room after the
// output filled with bytes that must not show.
std::string copied_back(const std::string& text) {
  std::vector<char> out(text.size() + 16, '#');
  std::size_t n = copy_crlf_as_lf(out.data(), text.data(), text.size());
  EXPECT_EQ(std::string(16, '#'), std::string(out.data() + text.size(), 16))
      << "stored past its room: " << text;
  return std::string(out.data(), n);
}

TEST(CopyCrlfAsLf, StoresEachCrLfAsLf) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {{"", ""},
                        {"\r\n", "\n"},
                        {"  0\r\nLINE\r\n", "  0\nLINE\n"},
                        {"A\rB", "A\rB"},      // a CR alone stays
                        {"A\r\r\n", "A\r\n"},  // only the CR right before the LF goes
                        {"A\n", "A\n"},        // an LF alone stays
                        {"A\r", "A\r"}};       // a CR at the end, with no LF after it
  for (const Case& c : cases) EXPECT_EQ(c.expected, copied_back(c.text)) << c.text;
}

TEST(CopyCrlfAsLf, GivesBackWhatCopyAsCrlfStored) {
  std::mt19937 random(16);
  const char letters[] = {'\n', '\r', 'a', 'b'};
  for (std::size_t length = 0; length <= 60; ++length) {
    for (int round = 0; round < 20; ++round) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += letters[random() % 4];
      EXPECT_EQ(text, copied_back(copied(text, copy_as_crlf))) << length;
    }
  }
}

}  // namespace
}  // namespace travo
