// Tests of the group reader on ASCII and binary input held in memory.
#include "stream/group_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stream/format.h"
#include "stream/real_format.h"
#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"
#include "translation/marker_scan.h"

namespace travo {
namespace {

using test::StreamTest;
using test::to_binary;

// Feeds drawings, as ASCII or binary DXF bytes, to the reader of a translation and compares the
// code lines, value lines and numbers that come back with expected ones. The same groups are read
// held whole, through buffers of a few bytes and from producers, so that the inline paths and the
// general ones must agree. A load puts the reader at the first group, and later reads depend on
// the earlier ones, because the parity of lines_read decides whether a code or a value stands
// next. Input errors surface as the message of the stop that ends the run.
class GroupReaderTest : public StreamTest {
 protected:
  // Reads `count` lines one by one, as the section scans do.
  std::vector<std::string> read_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
      Line line;
      // With code -1 an ASCII read takes whichever line is next: where lines_read is even the line
      // is put in code layout, where it is odd it is kept as a value. One call gives one piece, so
      // an overlong value fills more than one entry.
      t().reader.read_value(line, -1);
      lines.emplace_back(line.view());
    }
    return lines;
  }
};

// One input and what reading it must give. `expected` holds single lines for read_lines, whose
// size also sets how many reads are made, and "code:value" groups where read_groups is used.
struct LineCase {
  const char* name;
  std::string input;
  std::vector<std::string> expected;
};

// CR is dropped only in front of LF. A line buffer takes 254 characters and the LF, so 255
// characters come as a piece without LF and then a piece that is the LF alone. A last line that
// the input leaves open stays without LF.
TEST_F(GroupReaderTest, AsciiLinesArriveAsWritten) {
  const std::string long254(254, 'a');
  const std::string long255(255, 'b');
  const LineCase cases[] = {
      {"crlf", "  0\r\nSECTION\r\n", {"  0\n", "SECTION\n"}},
      {"lone cr kept", "  0\nA\rB\n", {"  0\n", "A\rB\n"}},
      {"254 characters whole", "  1\n" + long254 + "\n", {"  1\n", long254 + "\n"}},
      {"255 characters in pieces", "  1\n" + long255 + "\n", {"  1\n", long255, "\n"}},
      {"last line without newline", "  0\nEOF", {"  0\n", "EOF"}},
      {"value lines keep blanks", "  1\n  7 \n", {"  1\n", "  7 \n"}},
  };
  for (const LineCase& c : cases) {
    // gtest calls SetUp once for a test, so the loop calls it itself to give each case a fresh
    // start.
    SetUp();
    load(c.input);
    EXPECT_EQ(c.expected, read_lines(static_cast<int>(c.expected.size()))) << c.name;
  }
}

// A code line is rewritten as the number in three columns, so "0" becomes "  0" and " 999" becomes
// "999". A line whose first three characters already show the code in that layout keeps its tail,
// as " 10 " does, while "8 " is rewritten and loses its blank.
TEST_F(GroupReaderTest, CodeLinesInAnyLayoutAreReadInTheUsualOne) {
  const LineCase cases[] = {
      {"left-justified", "0\nSECTION\n2\nHEADER\n", {"  0\n", "SECTION\n", "  2\n", "HEADER\n"}},
      {"trailing blank", "8 \n0\n10\n1.5\n", {"  8\n", "0\n", " 10\n", "1.5\n"}},
      {"tab and sign", "\t+8\n5\n-1\nx\n", {"  8\n", "5\n", " -1\n", "x\n"}},
      {"canonical with tail kept", " 10 \n1\n", {" 10 \n", "1\n"}},
      {"wide code kept", "1000\nA\n 999\nB\n", {"1000\n", "A\n", "999\n", "B\n"}},
      {"crlf", "0\r\nEOF\r\n", {"  0\n", "EOF\n"}},
  };
  for (const LineCase& c : cases) {
    SetUp();
    load(c.input);
    EXPECT_EQ(c.expected, read_lines(static_cast<int>(c.expected.size()))) << c.name;
  }
}

TEST_F(GroupReaderTest, OverlongValueDoesNotShiftCodePositions) {
  // The 300-character value comes in two pieces but counts as one line, so
  // the "8" after it still stands where a code stands.
  load("1\n" + std::string(300, 'v') + "\n8\nLAYER\n");
  // The five reads are the code line, 254 characters of the value, the other 46 with the LF, the
  // next code line and its value; hence lines[3] is the code line.
  std::vector<std::string> lines = read_lines(5);
  EXPECT_EQ("  1\n", lines[0]);
  EXPECT_EQ("  8\n", lines[3]);
  EXPECT_EQ("LAYER\n", lines[4]);
}

TEST_F(GroupReaderTest, CtrlZEndsAsciiInput) {
  // The literal is split after \x1a because a hex escape takes in every hex digit that follows,
  // and B is one.
  load(
      "  0\nA\x1a"
      "B\n");
  read_lines(1);
  // The value ends at the Ctrl-Z, so it comes without an LF, and the B behind it is not read. Only
  // the read after that meets the end of the input and stops the run.
  EXPECT_EQ("A", read_lines(1)[0]);
  EXPECT_EQ("UNEXPECTED END OF FILE", fatal_message([&] { read_lines(1); }));
  EXPECT_EQ(StopKind::kOutputIncomplete, last_stop().kind);
}

TEST_F(GroupReaderTest, ReadCodeParsesAndRejectsCodeLines) {
  load(" 10\n1.0\n999\nremark\n 62x\n1\n");
  Line line;
  EXPECT_EQ(10, t().reader.read_code(line));
  t().reader.read_value(line, 10);
  EXPECT_EQ(999, t().reader.read_code(line));
  t().reader.read_value(line, 999);
  // The number is taken from the start of the line, and the line keeps the text behind it, so a
  // caller that copies the line passes on " 62x" unchanged.
  EXPECT_EQ(62, t().reader.read_code(line));
  EXPECT_EQ(" 62x\n", std::string(line.view()));

  SetUp();
  load("  0\nLINE\nLAYER\n0\n");
  t().reader.read_code(line);
  t().reader.read_value(line, 0);
  EXPECT_EQ("INVALID GROUP CODE", fatal_message([&] { t().reader.read_code(line); }));
  EXPECT_EQ("read LAYER\nas a group code on line 3\n", last_stop().diagnostic);
}

TEST_F(GroupReaderTest, OverlongCodeLineIsInvalid) {
  // The second text begins with a good code, 10, but is 402 characters long. A code line that does
  // not fit a line buffer is refused whatever it starts with, since its rest would otherwise be
  // taken for the value.
  for (const std::string& code_text : {std::string(1000, 'A'), "10" + std::string(400, ' ')}) {
    SetUp();
    load("  0\nSECTION\n" + code_text + "\nHEADER\n  0\nEOF\n");
    Line line;
    t().reader.read_code(line);
    t().reader.read_value(line, 0);
    EXPECT_EQ("INVALID GROUP CODE", fatal_message([&] { t().reader.read_code(line); })) << code_text.size();
  }
}

// -1 is both a group code that a drawing may hold and the value of filtered_code that diverts
// nothing, so the general path has to tell the two apart.
TEST_F(GroupReaderTest, GroupCodeMinusOneIsNotDivertedByDefault) {
  load(" -1\nX\n  0\nEOF\n");
  Line line;
  EXPECT_EQ(-1, t().reader.read_code(line));
  EXPECT_EQ("", noncompatible_text());
}

TEST_F(GroupReaderTest, FilteredCodeIsDivertedToNoncompatibleFile) {
  options.filtered_code = 8;
  load("  8\nWALLS\n 62\n1\n  8\nDOORS\n  0\nEOF\n");
  Line line;
  // One call of read_code passes over every diverted group in front of the one it returns: this
  // one skips WALLS and gives 62, the next skips DOORS and gives 0. The diverted lines are written
  // with CR LF.
  EXPECT_EQ(62, t().reader.read_code(line));
  t().reader.read_value(line, 62);
  EXPECT_EQ(0, t().reader.read_code(line));
  EXPECT_EQ("  8\r\nWALLS\r\n  8\r\nDOORS\r\n", noncompatible_text());
}

// Serves a text held whole as a producer's.
class TextProducer : public ByteProducer {
 public:
  explicit TextProducer(std::string text) : text_(std::move(text)) {}
  std::size_t produce(char* out, std::size_t room) override {
    // string::copy copies no more than is left, so n is 0 once the text is used up. It throws for
    // a start past the end, which at_ cannot reach because it grows only by what was copied.
    std::size_t n = text_.copy(out, room, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Serves a text one byte at a time, so that no line is ever held whole and
// every read goes the general way.
class BytewiseProducer : public ByteProducer {
 public:
  explicit BytewiseProducer(std::string text) : text_(std::move(text)) {}
  std::size_t produce(char* out, std::size_t room) override {
    // A room of 0 is passed on as it is, so that no byte is written where the caller has no space.
    std::size_t n = text_.copy(out, room < 1 ? room : 1, at_);
    at_ += n;
    return n;
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

// Reads groups by code and value, as the translators do, until group 0;
// each group as "code:value line".
std::vector<std::string> read_groups(GroupReader& reader) {
  std::vector<std::string> groups;
  Line code_line, value_line;
  for (;;) {
    int code = reader.read_code(code_line);
    // The loop leaves before the value of group 0 is read, so inputs may end right after the code
    // line "  0".
    if (code == 0) break;
    reader.read_value(value_line, code);
    // The number and the code line's text are both kept, since two paths could agree on the code
    // and still differ in the layout they leave in the line.
    groups.push_back(std::to_string(code) + ":" + std::string(code_line.view()) +
                     std::string(value_line.view()));
  }
  return groups;
}

TEST_F(GroupReaderTest, GroupsReadAlikeHeldWholeOrByteByByte) {
  const std::string long_value(40, 'w');
  // In "cr cr lf" only the CR next to the LF belongs to the line end. The usual-layout path wants
  // LF or CR LF right behind the three code characters, so this line goes the general way and
  // keeps one CR.
  const LineCase cases[] = {
      {"usual codes",
       "  8\nWALLS\n 10\n1.5\n999\nnote\n  0\n",
       {"8:  8\nWALLS\n", "10: 10\n1.5\n", "999:999\nnote\n"}},
      {"crlf", "  8\r\nA\r\n 62\r\n1\r\n  0\r\n", {"8:  8\nA\n", "62: 62\n1\n"}},
      {"other layouts",
       "8\nA\n 10 \n2\n1000\nB\n 070\n3\n  0\n",
       {"8:  8\nA\n", "10: 10 \n2\n", "1000:1000\nB\n", "70: 70\n3\n"}},
      {"cr cr lf", "  8\r\r\nA\n  0\n", {"8:  8\r\nA\n"}},
      {"long and odd values",
       "  1\n" + long_value + "\n  1\nA\rB\n  1\n\n  0\n",
       {"1:  1\n" + long_value + "\n", "1:  1\nA\rB\n", "1:  1\n\n"}},
  };
  for (const LineCase& c : cases) {
    load(c.input);
    EXPECT_EQ(c.expected, read_groups(t().reader)) << c.name << " held whole";
    load("");
    t().reader.read_produced(std::make_unique<BytewiseProducer>(c.input));
    EXPECT_EQ(c.expected, read_groups(t().reader)) << c.name << " byte by byte";
  }
}

// The groups that read_plain_groups reads from the start, as their text.
std::string plain_groups(GroupReader& reader) {
  std::string text;
  reader.read_plain_groups([&](const PlainGroup& group) {
    // The views point into the input buffer and hold only until the next read, so the text is
    // copied here, inside the call.
    text += std::string(group.code_text()) + std::string(group.value_text());
  });
  return text;
}

TEST_F(GroupReaderTest, PlainGroupsAreReadWhereTheyStandUpToTheFirstOtherGroup) {
  // With its LF a value of 254 characters just fills a line; one more character makes the group
  // not plain. In the cases below, a Ctrl-Z or a missing last newline does the same, because the
  // value then has no LF within the text held.
  const std::string long_value(254, 'w');
  const struct {
    const char* name;
    std::string input;
    std::string plain;
  } cases[] = {
      {"usual groups", "  8\nA\n 62\n1\n 10\n1.5\n1071\nB\n  0\n", "  8\nA\n 62\n1\n 10\n1.5\n"},
      {"up to group 0", "  8\nA\n  0\nEOF\n", "  8\nA\n"},
      {"crlf value", "  8\nA\r\n  0\n", ""},
      {"crlf code", "  8\r\nA\n  0\n", ""},
      {"other layout", "8\nA\n  0\n", ""},
      {"wide code", "1071\nA\n  0\n", ""},
      {"empty and odd values", "  1\n\n  1\nA\rB\n  1\nx\n  0\n", "  1\n\n  1\nA\rB\n  1\nx\n"},
      {"longest whole line", "  1\n" + long_value + "\n  1\n" + long_value + "x\n  0\n",
       "  1\n" + long_value + "\n"},
      {"ctrl-z in a value", "  8\nA\n  8\nB\x1a\n  0\n", "  8\nA\n"},
      {"last line without newline", "  8\nA\n  8\nB", "  8\nA\n"},
  };
  for (const auto& c : cases) {
    // Both lines of a plain group end in LF, so the LFs of the expected text are the lines that
    // must have been counted: "  8\nA\n" gives 2, and an empty text 0.
    const auto lines = static_cast<std::uint64_t>(std::count(c.plain.begin(), c.plain.end(), '\n'));
    load(c.input);
    EXPECT_EQ(c.plain, plain_groups(t().reader)) << c.name;
    EXPECT_EQ(lines, t().reader.lines_read) << c.name;
    // The offset shows that the code line of the first other group is still unread: after "
    // 8\nA\n" it is 6, where "  0" begins.
    EXPECT_EQ(c.plain.size(), t().reader.translate_file.offset()) << c.name;
  }
}

// Reads groups until group 0, the plain ones by read_plain_groups where
// `plain`; returns the text of every group read, code line and value line
// (in as many pieces as it comes) as the reader gives them.
std::string read_group_text(GroupReader& reader, bool plain) {
  std::string text;
  Line code_line, value_line;
  for (;;) {
    // read_plain_groups stops at the first group it does not take; read_code below takes that one,
    // and the next round tries plain groups again. Group 0 is not plain, so read_code is what ends
    // the loop.
    if (plain) text += plain_groups(reader);
    int code = reader.read_code(code_line);
    if (code == 0) break;
    text += code_line.view();
    do {  // an overlong value comes in pieces
      // Every value has to end in LF. After a last value without one, the loop would read on into
      // the end of the input and stop the run.
      reader.read_value(value_line, code);
      text += value_line.view();
    } while (value_line.text[value_line.length - 1] != '\n');
  }
  return text;
}

TEST_F(GroupReaderTest, PlainGroupsReadAsGroupByGroupWhereverTheBufferSplitsThem) {
  const std::string long_value(300, 'v');
  // Plain groups stand between others that break the run: a CR LF pair, a value of 300 characters,
  // a code "8" without its blanks and " 999" with one too many. The 40-character value is plain,
  // but its LF lies beyond the first sixteen bytes, so it takes the path for long lines.
  const std::string groups = "  8\nWALLS\n 62\n1\n 10\n1.5\n 20\n2.5\n  1\n" + std::string(40, 't') +
                             "\n  8\r\nCRLF\r\n 70\n3\n  1\n" + long_value +
                             "\n  2\nA\rB\n8\nODD\n 999\nX\n" + "  1\n\n  5\n1F\n  0\nEOF\n";
  test::TempDir dir;
  const std::string path = dir.file("groups.dxf");
  test::write_file(path, groups);
  load(groups);
  const std::string expected = read_group_text(t().reader, false);
  const std::uint64_t lines = t().reader.lines_read;
  load(groups);
  EXPECT_EQ(expected, read_group_text(t().reader, true)) << "held whole";
  EXPECT_EQ(lines, t().reader.lines_read) << "held whole";
  // Two bytes at least: a CR LF pair must fit the buffer to read as one line end.
  for (std::size_t buffer_size : {2, 3, 4, 5, 7, 16, 17, 31, 64}) {
    InputSource file;
    ASSERT_TRUE(file.open_file(path));
    load(groups);
    // load comes first, as it sets the reader up from the start; the view then replaces only the
    // source of the bytes. `file` is declared in the loop body so that it outlives all reads
    // through the view.
    t().reader.translate_file.open_view(file, 0, buffer_size);
    EXPECT_EQ(expected, read_group_text(t().reader, true)) << buffer_size;
    EXPECT_EQ(lines, t().reader.lines_read) << buffer_size;
  }
}

TEST_F(GroupReaderTest, MarkedGroupsOfAProducedTextGoToTheNoncompatibleFile) {
  const std::string long_value(300, 'v');
  load("");
  t().reader.read_produced(
      std::make_unique<TextProducer>("\x01 10\n1.5\n\x01"
                                     "999\n" +
                                     long_value + "\n 62\n1\n\x01  0\nELLIPSE\n  0\nEOF\n"));
  Line line;
  EXPECT_EQ(62, t().reader.read_code(line));
  t().reader.read_value(line, 62);
  EXPECT_EQ("1\n", std::string(line.view()));
  // The marked group 0 is passed over like any other, so this 0 belongs to the EOF group. The
  // 300-character value, read in pieces, still reaches the file as one line.
  EXPECT_EQ(0, t().reader.read_code(line));
  EXPECT_EQ(" 10\r\n1.5\r\n999\r\n" + long_value + "\r\n  0\r\nELLIPSE\r\n", noncompatible_text());
}

TEST_F(GroupReaderTest, MarkedGroupsAreDroppedWithoutANoncompatibleFile) {
  load("");
  t().reader.diverted_to = nullptr;
  t().reader.read_produced(std::make_unique<TextProducer>("\x01  8\nA\n  0\nEOF\n"));
  Line line;
  // This 0 is the code of the second group: without a channel the marked group is still skipped,
  // code line and value line both.
  EXPECT_EQ(0, t().reader.read_code(line));
  EXPECT_EQ("", noncompatible_text());
}

// The mark has a meaning only in text from read_produced. In a file the same byte is part of the
// code line, which then holds no number.
TEST_F(GroupReaderTest, AMarkedCodeLineInAFileIsAnInvalidCode) {
  load("\x01  0\nELLIPSE\n  0\nEOF\n");
  Line line;
  EXPECT_EQ("INVALID GROUP CODE", fatal_message([&] { t().reader.read_code(line); }));
}

TEST_F(GroupReaderTest, DetectionLooksAtWords) {
  struct Case {
    const char* name;
    std::string input;
    bool binary;
    std::string first_code_line;
  };
  // The length is given because the last byte is NUL: 18 characters of words, CR LF, Ctrl-Z and
  // NUL make 22, the offset of the first group.
  std::string sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
  const Case cases[] = {
      {"ascii", "0\nSECTION\n2\nHEADER\n", false, "  0\n"},
      {"sentinel", sentinel + std::string("\0SECTION\0", 9), true, "  0\n"},
      {"words with other blanks", std::string("AutoCAD\tBinary\n  DXFxy") + '\x08' + "TABLES", true, "  8\n"},
      {"lower case is ascii", "autocad binary dxf\n", false, "  0\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    load(c.input);
    EXPECT_EQ(c.binary, t().reader.binary_input) << c.name;
    if (!c.binary) continue;
    Line line;
    t().reader.read_code(line);
    EXPECT_EQ(c.first_code_line, std::string(line.view())) << c.name;
  }
}

TEST_F(GroupReaderTest, BinaryValuesBecomeTextLines) {
  std::string data = to_binary("8\n0\n40\n1.23456789\n70\n1\n70\n-1\n210\n-0.25\n80\nEIGHTY\n240\nX\n");
  load(data);
  Line line;
  EXPECT_EQ(8, t().reader.read_code(line));
  EXPECT_EQ("  8\n", std::string(line.view()));
  t().reader.read_string_value(line);
  EXPECT_EQ("0\n", std::string(line.view()));
  EXPECT_EQ(40, t().reader.read_code(line));
  t().reader.read_value(line, 40);
  EXPECT_EQ("1.2346\n", std::string(line.view()));
  t().reader.read_code(line);
  EXPECT_EQ(1, t().reader.read_int_value(line));
  EXPECT_EQ("1\n", std::string(line.view()));
  t().reader.read_code(line);
  // The two bytes of -1 are both 0xFF. The cast to int16_t makes them -1, where the bare sum of
  // the bytes would be 65535.
  EXPECT_EQ(-1, t().reader.read_int_value(line));
  EXPECT_EQ(210, t().reader.read_code(line));
  t().reader.read_value(line, 210);
  EXPECT_EQ("-0.2500\n", std::string(line.view()));
  EXPECT_EQ(80, t().reader.read_code(line));
  t().reader.read_value(line, 80);
  EXPECT_EQ("EIGHTY\n", std::string(line.view()));
  EXPECT_EQ(240, t().reader.read_code(line));
  EXPECT_EQ("240\n", std::string(line.view()));
  t().reader.read_value(line, 240);
  EXPECT_EQ("X\n", std::string(line.view()));
}

// A real read with its number: the same text as read_real_value makes and
// the number that text stands for, in ASCII and binary input alike; where
// only the number is read, binary input makes no text.
TEST_F(GroupReaderTest, RealsReadWithTheirNumber) {
  struct Case {
    const char* value;
    const char* text;
    double number;
  };
  // The number is that of the rounded text, so 1.23456789 gives 1.2346. The value 9.5e18 lies
  // beyond the largest signed 64-bit integer, about 9.22e18, yet must still come out in fixed
  // decimals.
  const Case cases[] = {{"1.23456789", "1.2346\n", 1.2346},
                        {"-0.00004", "-0.0000\n", -0.0},
                        {"0", "0.0000\n", 0.0},
                        {"123456789012.34567", "123456789012.3457\n", 123456789012.3457},
                        {"9.5e18", "9500000000000000000.0000\n", 9.5e18}};
  for (const Case& c : cases) {
    for (bool binary : {false, true}) {
      // ASCII input gets the text already rounded, because the reader keeps an ASCII line as it
      // is; binary input gets the full value and rounds it itself. The group is loaded twice, once
      // for each of the two ways to read it.
      const std::string group = binary ? std::string("10\n") + c.value + "\n" : std::string(" 10\n") + c.text;
      SetUp();
      load(binary ? to_binary(group + group) : group + group);
      Line code_line, line;
      double number = 7.0;
      t().reader.read_code(code_line);
      t().reader.read_real_value(line, &number);
      EXPECT_EQ(c.text, std::string(line.view())) << c.value << (binary ? " binary" : " ascii");
      EXPECT_EQ(c.number, number) << c.value;
      // -0.0 and 0.0 compare equal, so only the sign bit shows that -0.00004 became -0.0 as its
      // text "-0.0000" says.
      EXPECT_EQ(std::signbit(c.number), std::signbit(number)) << c.value;
      line.assign("kept\n");
      number = 7.0;
      t().reader.read_code(code_line);
      t().reader.read_real_number(line, &number);
      EXPECT_EQ(binary ? "kept\n" : c.text, std::string(line.view())) << c.value;
      EXPECT_EQ(c.number, number) << c.value;
    }
  }
}

// Every group of a binary drawing read as code and value lines.
std::vector<std::string> read_binary_groups(GroupReader& reader, int count) {
  std::vector<std::string> lines;
  Line line;
  for (int i = 0; i < count; ++i) {
    int code = reader.read_code(line);
    lines.emplace_back(line.view());
    reader.read_value(line, code);
    lines.emplace_back(line.view());
  }
  return lines;
}

// The code byte held in the buffer takes the quick path of read_code; a
// code byte that the buffer does not hold yet, or a diverted code, the
// plain one. A file read through buffers of a few bytes meets the plain
// path at most groups; both give the same lines.
TEST_F(GroupReaderTest, BinaryCodesReadAlikeWhereverTheBufferEnds) {
  const std::string groups =
      "0\nLINE\n8\nWALLS\n10\n1.5\n20\n-2.25\n30\n0\n62\n5\n210\n0.8\n999\nx\n255\nlast\n0\nEOF\n";
  const int count = 9;  // the 999 comment has no binary form
  test::TempDir dir;
  const std::string path = dir.file("groups.dxf");
  test::write_file(path, to_binary(groups));
  load(to_binary(groups));
  const std::vector<std::string> expected = read_binary_groups(t().reader, count);
  // Group 255 is the eighth, so its code line is at 2 * 7 = 14. Taken as a signed char that byte
  // would be -1, which is also the filtered_code that stands for no filter.
  EXPECT_EQ("255\n", expected[14]);
  for (std::size_t buffer_size : {1, 2, 3, 5, 8, 13}) {
    InputSource file;
    ASSERT_TRUE(file.open_file(path));
    load(to_binary(groups));
    t().reader.translate_file.open_view(file, kBinaryHeaderSize, buffer_size);
    t().reader.translate_file.set_text_mode(false);
    EXPECT_EQ(expected, read_binary_groups(t().reader, count)) << buffer_size;
  }
  // A diverted code (/G:62) leaves the plain path to pass its group over.
  std::vector<std::string> without_colour = expected;
  // Group 62 is the sixth, so its code line and value line are entries 10 and 11.
  without_colour.erase(without_colour.begin() + 10, without_colour.begin() + 12);
  // Size 0 stands for no view at all: the drawing stays held as load left it, and the diverted
  // code is met with its byte in the buffer.
  for (std::size_t buffer_size : {0, 1, 3}) {
    InputSource file;
    ASSERT_TRUE(file.open_file(path));
    load(to_binary(groups));
    if (buffer_size > 0) {
      t().reader.translate_file.open_view(file, kBinaryHeaderSize, buffer_size);
      t().reader.translate_file.set_text_mode(false);
    }
    t().reader.filtered_code = 62;
    EXPECT_EQ(without_colour, read_binary_groups(t().reader, count - 1)) << buffer_size;
  }
}

// An integer read with its number: the text read_int_value makes and the
// number parse_int reads from it, in ASCII and binary input alike.
TEST_F(GroupReaderTest, IntegersReadWithTheirNumber) {
  // A binary integer is a signed 16-bit value, so the last two cases are the ends of its range.
  // `number` starts at 7, which no case expects, so a number left unset shows.
  const struct {
    const char* value;
    int number;
  } cases[] = {{"0", 0}, {"64", 64}, {"-1", -1}, {"32767", 32767}, {"-32768", -32768}};
  for (const auto& c : cases) {
    for (bool binary : {false, true}) {
      const std::string group = std::string(" 70\n") + c.value + "\n";
      SetUp();
      load(binary ? to_binary(group) : group);
      Line code_line, line;
      int number = 7;
      t().reader.read_code(code_line);
      t().reader.read_int_number(line, &number);
      EXPECT_EQ(std::string(c.value) + "\n", std::string(line.view())) << c.value;
      EXPECT_EQ(c.number, number) << c.value << (binary ? " binary" : " ascii");
    }
  }
}

TEST_F(GroupReaderTest, BinaryStringsAreCutAt254Characters) {
  struct Case {
    std::size_t length;
    std::size_t kept;
    std::string next;  // what the input continues with
  };
  // At most 256 bytes are taken for a string. With its NUL, a string of 255 characters just fits
  // and loses one character; one of 300 is left after byte 256, and byte 257 is read as the next
  // code.
  const Case cases[] = {{254, 254, "  0\n"}, {255, 254, "  0\n"}, {300, 254, "  0\n"}};
  for (const Case& c : cases) {
    SetUp();
    std::string text(c.length, 's');
    if (c.length == 300) text[256] = 7;  // byte 257 becomes a group code
    std::string data = to_binary("1\n" + text + "\n0\nEOF\n");
    load(data);
    Line line;
    t().reader.read_code(line);
    t().reader.read_string_value(line);
    EXPECT_EQ(c.kept + 1, static_cast<std::size_t>(line.length)) << c.length;
    EXPECT_EQ(std::string(c.kept, 's') + "\n", std::string(line.view())) << c.length;
    t().reader.read_code(line);
    EXPECT_EQ(c.length == 300 ? "  7\n" : c.next, std::string(line.view())) << c.length;
  }
}

// The codes of a binary drawing read with every value passed over.
std::vector<int> codes_passing_over_values(GroupReader& reader, int count) {
  std::vector<int> codes;
  Line line;
  for (int i = 0; i < count; ++i) {
    codes.push_back(reader.read_code(line));
    reader.pass_over_value(line, codes.back());
  }
  return codes;
}

// Values passed over, held whole (stepped over) or not (read), leave the
// reader at the groups that reading them does: reals, integers, short and
// long strings, wherever the buffer ends.
TEST_F(GroupReaderTest, BinaryValuesPassedOverLeaveTheReaderWhereReadingThemDoes) {
  // FIFTEEN_LETTERS has its NUL at index 15, the last place that the sixteen-byte look covers, and
  // is stepped over. SIXTEEN_LETTERS_ has it at index 16 and must be read, as must the longer
  // string. The empty string has its NUL at once.
  const std::string groups =
      "0\nVERTEX\n8\nWALLS\n10\n1.5\n70\n-3\n1\nA STRING OF MORE THAN SIXTEEN BYTES\n1\n\n"
      "6\nFIFTEEN_LETTERS\n210\n0.8\n6\nSIXTEEN_LETTERS_\n0\nEOF\n";
  const std::vector<int> expected = {0, 8, 10, 70, 1, 1, 6, 210, 6, 0};
  const int count = static_cast<int>(expected.size());
  test::TempDir dir;
  const std::string path = dir.file("groups.dxf");
  test::write_file(path, to_binary(groups));
  load(to_binary(groups));
  EXPECT_EQ(expected, codes_passing_over_values(t().reader, count));
  for (std::size_t buffer_size : {1, 2, 3, 5, 8, 13, 17}) {
    InputSource file;
    ASSERT_TRUE(file.open_file(path));
    load(to_binary(groups));
    t().reader.translate_file.open_view(file, kBinaryHeaderSize, buffer_size);
    t().reader.translate_file.set_text_mode(false);
    EXPECT_EQ(expected, codes_passing_over_values(t().reader, count)) << buffer_size;
  }
}

TEST_F(GroupReaderTest, BinaryStringWithLineEndPassedOverIsInvalid) {
  // The literal has 21 characters; the 22nd byte of the header is the NUL that ends the literal.
  std::string data("AutoCAD Binary DXF\r\n\x1a", 22);
  data += '\x01';
  data += "TWO\nLINES AND MORE BYTES";
  data += '\0';
  load(data);
  Line line;
  t().reader.read_code(line);
  // The LF at index 3 comes before any NUL, so the value is not stepped over but read, and the
  // read finds the fault. Passing over a value thus does not hide a bad string.
  EXPECT_EQ("INVALID BINARY FORMAT", fatal_message([&] { t().reader.pass_over_value(line, 1); }));
}

TEST_F(GroupReaderTest, BinaryStringWithLineEndIsInvalid) {
  for (const char* value : {"TWO\nLINES", "CR\rHERE"}) {
    SetUp();
    std::string data("AutoCAD Binary DXF\r\n\x1a", 22);
    data += '\x01';
    data += value;
    data += '\0';
    load(data);
    Line line;
    t().reader.read_code(line);
    EXPECT_EQ("INVALID BINARY FORMAT", fatal_message([&] { t().reader.read_string_value(line); })) << value;
  }
}

TEST_F(GroupReaderTest, TruncatedBinaryInputEndsTheRun) {
  std::string whole = to_binary("10\n1.5\n70\n3\n1\nTEXT\n");
  // The header is 22 bytes, so the first cut leaves a code byte without a value. A cut at 31 falls
  // right behind the real, 22 + 1 + 8, and the end is met by read_code; the last cut takes only
  // the NUL of TEXT.
  for (std::size_t cut = 23; cut < whole.size(); ++cut) {
    SetUp();
    load(whole.substr(0, cut));
    std::string message = fatal_message([&] {
      Line line;
      for (;;) {
        int code = t().reader.read_code(line);
        t().reader.read_value(line, code);
      }
    });
    EXPECT_EQ("UNEXPECTED END OF FILE", message) << cut;
  }
}

TEST_F(GroupReaderTest, ScanToMarkerPassesAsciiLinesToNoncompatibleFile) {
  load("999\nremark\n  0\nSECTION\n");
  scan_to_marker(t(), "  0", true, true, -1);
  EXPECT_EQ("  0\n", std::string(t().code_line.view()));
  EXPECT_EQ("999\r\nremark\r\n", noncompatible_text());
  // The marker line itself goes to the created file, and only the lines before it to the
  // noncompatible one.
  EXPECT_EQ("  0\r\n", create_text());
}

// Unlike ASCII lines, a binary group in front of the marker is not passed on: the run stops, and
// the diagnostic gives the code line read and the marker sought.
TEST_F(GroupReaderTest, ScanToMarkerStopsOnStrayBinaryGroup) {
  load(to_binary("5\nA1\n0\nSECTION\n"));
  EXPECT_EQ("INVALID BINARY FORMAT", fatal_message([&] { scan_to_marker(t(), "  0", true, true, -1); }));
  EXPECT_EQ("read   5\nsearching for   0\n", last_stop().diagnostic);
}

TEST(FormatRealLine, FixedDecimals) {
  struct Case {
    double value;
    int precision;
    const char* text;
  };
  // A tie goes to the even digit, so 2.5 without decimals is "2". 1e300 is written with an
  // exponent, not as some three hundred digits.
  const Case cases[] = {{2.0, 4, "2.0000\n"},
                        {-1.25, 4, "-1.2500\n"},
                        {2.5, 0, "2\n"},
                        {0.0, 4, "0.0000\n"},
                        {1.5, 16, "1.5000000000000000\n"},
                        {-0.25, 4, "-0.2500\n"},
                        {1e300, 16, "1.0000000000000001e+300\n"}};
  for (const Case& c : cases) {
    Line line;
    format_real_line(line, c.value, c.precision);
    EXPECT_EQ(c.text, std::string(line.view())) << c.value;
  }
}

}  // namespace
}  // namespace travo
