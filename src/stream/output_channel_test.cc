// Tests of an output file's writes: the pieces it writes the file in, the
// same text as in memory, and the room set aside ahead of them.
#include "stream/output_channel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stream/fatal_stop.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// Bytes of the disk the file takes.
std::uint64_t disk_bytes(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_blocks) * 512;
}

std::uint64_t free_bytes(const std::string& folder) {
  struct statvfs fs;
  if (statvfs(folder.c_str(), &fs) != 0) return 0;
  return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
}

// Writes `bytes` of lines (each newline stored as CR LF) and sends them to
// the file.
void write_lines(OutputChannel& file, std::uint64_t bytes) {
  const std::string line(62, 'x');
  for (std::uint64_t done = 0; done < bytes; done += line.size() + 2) file.write(line + "\n");
}

std::uint64_t file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// A text of `n` bytes with CR LF line ends, different at every offset so
// that a piece out of place shows.
std::string encoded_text(std::size_t n, char seed) {
  std::string text;
  for (std::size_t i = 0; text.size() < n; ++i) {
    text += static_cast<char>('a' + (seed + i) % 26);
    if (i % 40 == 39) text += "\r\n";
  }
  text.resize(n);
  return text;
}

// One call: a line through write() (its newline stored as CR LF), or a
// text with its line ends through write_encoded().
struct Piece {
  bool encoded;
  std::size_t bytes;
};

struct PiecesCase {
  const char* name;
  std::vector<Piece> pieces;
};

constexpr std::size_t kAlign = OutputChannel::kWriteAlignment;
constexpr std::size_t kBuffer = OutputChannel::kDefaultBufferSize;

const std::vector<PiecesCase> kPiecesCases = {
    {"long texts alone", {{true, kBuffer / 2}, {true, kBuffer / 2 + 1}, {true, 3 * kBuffer + 7}}},
    {"a long text after buffered lines", {{false, 100}, {false, 5000}, {true, kBuffer / 2 + 12345}}},
    {"long texts that end at the alignment",
     {{false, kAlign - 1}, {true, kBuffer - kAlign + 1}, {true, kBuffer}}},
    {"lines that fill the buffer across its end",
     {{false, kBuffer - 30}, {false, 60}, {true, kBuffer}, {false, 9}}},
    {"short encoded texts between long ones",
     {{true, 10}, {true, kBuffer}, {true, kBuffer / 2 - 1}, {true, kBuffer}}},
};

// Writes the case's pieces to `channel`; with `path`, checks after each
// long text that the file so far ends at a multiple of kWriteAlignment.
std::string write_pieces(OutputChannel& channel, const PiecesCase& c, const std::string& path) {
  std::string expected;
  char seed = 0;
  for (const Piece& piece : c.pieces) {
    std::string text = encoded_text(piece.bytes, seed++);
    if (piece.encoded) {
      channel.write_encoded(text.data(), text.size());
      expected += text;
      if (!path.empty() && piece.bytes >= kBuffer / 2) {
        EXPECT_EQ(0u, file_size(path) % kAlign);
      }
    } else {
      std::string line = std::string(piece.bytes - 1, static_cast<char>('a' + seed)) + "\n";
      channel.write(line);
      expected += line.substr(0, line.size() - 1) + "\r\n";
    }
  }
  return expected;
}

// Writes through `write(channel, path)` to a file and to memory (with an
// empty path), and checks that each got the text `write` returned for the
// file.
template <typename Write>
void expect_file_and_memory_get_the_text(Write write) {
  test::TempDir dir;
  const std::string path = dir.file("out.dxf");
  OutputChannel file("Cannot write CREATE file");
  ASSERT_TRUE(file.open_file(path));
  std::string expected = write(file, path);
  file.close();
  EXPECT_TRUE(test::read_file(path) == expected);
  std::string in_memory;
  OutputChannel memory("Cannot write CREATE file");
  memory.open_memory(&in_memory);
  write(memory, "");
  memory.close();
  EXPECT_TRUE(in_memory == expected);
}

TEST(OutputPieces, FileGetsTheTextInAlignedPiecesAsMemoryGetsIt) {
  for (const PiecesCase& c : kPiecesCases) {
    SCOPED_TRACE(c.name);
    expect_file_and_memory_get_the_text(
        [&c](OutputChannel& channel, const std::string& path) { return write_pieces(channel, c, path); });
  }
}

// Texts written all at once: what the buffer holds before them, and the
// lengths of the texts.
struct AllAtOnceCase {
  const char* name;
  std::size_t buffered;  // bytes of a line written before, 0 for none
  std::vector<std::size_t> texts;
};

const std::vector<AllAtOnceCase> kAllAtOnceCases = {
    {"short texts that stay in the buffer", 10, {100, 200, 0, 3}},
    {"texts across the alignment", 0, {kAlign - 5, 10, kAlign}},
    {"long texts after buffered lines", 5000, {150 * 1024, 300 * 1024, 7, 220 * 1024}},
    {"a cut at a text's end", kAlign / 2, {kAlign / 2, kAlign, 11}},
    {"empty texts around the cut", 0, {0, kAlign, 0, 0, 20}},
    {"more texts than one write takes", 0,
     std::vector<std::size_t>(OutputChannel::kMostTextsAtOnce + 1, 5000)},
};

// Writes the case to `channel`: a line, then the texts all at once, then a
// line; with `path`, checks that the file then ends at a multiple of
// kWriteAlignment.
std::string write_all_at_once(OutputChannel& channel, const AllAtOnceCase& c, const std::string& path) {
  std::string expected;
  if (c.buffered > 0) {
    channel.write(std::string(c.buffered - 1, 'b') + "\n");
    expected += std::string(c.buffered - 1, 'b') + "\r\n";
  }
  std::vector<std::string> texts;
  for (std::size_t n : c.texts) texts.push_back(encoded_text(n, static_cast<char>(texts.size())));
  std::vector<std::string_view> views(texts.begin(), texts.end());
  channel.write_encoded_all(views.data(), views.size());
  for (const std::string& text : texts) expected += text;
  if (!path.empty()) {
    EXPECT_EQ(0u, file_size(path) % kAlign);
  }
  channel.write("EOF\n");
  return expected + "EOF\r\n";
}

TEST(OutputPieces, TextsWrittenAllAtOnceLandAsWrittenOneByOne) {
  for (const AllAtOnceCase& c : kAllAtOnceCases) {
    SCOPED_TRACE(c.name);
    expect_file_and_memory_get_the_text([&c](OutputChannel& channel, const std::string& path) {
      return write_all_at_once(channel, c, path);
    });
  }
}

TEST(OutputPieces, TextsAllAtOnceToAFullDiskStopWithTheChannelsMessage) {
  test::TempDir dir;
  const std::string path = dir.file("out.dxf");
  ASSERT_EQ(0, symlink("/dev/full", path.c_str()));
  OutputChannel file("Cannot write CREATE file");
  ASSERT_TRUE(file.open_file(path));
  const std::string text = encoded_text(2 * kAlign, 0);
  const std::string_view texts[] = {text, text};
  try {
    file.write_encoded_all(texts, 2);
    FAIL() << "no stop";
  } catch (const FatalStop& stop) {
    EXPECT_STREQ("Cannot write CREATE file", stop.message);
    EXPECT_EQ(StopKind::kOutputIncomplete, stop.kind);
  }
  file.close_quietly();
}

// One step of writes with held text: a line written, a text of lines held
// (true when the channel is to take it), or the held text committed or
// dropped.
struct HeldStep {
  enum Kind { kWrite, kHold, kCommit, kDrop } kind;
  std::size_t bytes = 0;
  bool taken = true;
};

struct HeldCase {
  const char* name;
  std::vector<HeldStep> steps;
};

// Entities held and committed one after another, `count` of them, each of
// `bytes` in two texts.
std::vector<HeldStep> held_entities(int count, std::size_t bytes) {
  std::vector<HeldStep> steps;
  for (int i = 0; i < count; ++i) {
    steps.push_back({HeldStep::kHold, bytes / 3});
    steps.push_back({HeldStep::kHold, bytes - bytes / 3});
    steps.push_back({HeldStep::kCommit});
  }
  return steps;
}

const std::vector<HeldCase> kHeldCases = {
    {"held text committed between lines",
     {{HeldStep::kWrite, 100},
      {HeldStep::kHold, 30},
      {HeldStep::kHold, 50},
      {HeldStep::kCommit},
      {HeldStep::kWrite, 10}}},
    {"held text dropped",
     {{HeldStep::kWrite, 100}, {HeldStep::kHold, 30}, {HeldStep::kDrop}, {HeldStep::kWrite, 10}}},
    {"held texts past the buffer's end, many times over", held_entities(400, 3001)},
    {"held text after a line that fills most of the buffer",
     {{HeldStep::kWrite, kBuffer - 100}, {HeldStep::kHold, 500}, {HeldStep::kCommit}, {HeldStep::kWrite, 9}}},
    {"held text that goes on past the buffer's capacity",
     {{HeldStep::kWrite, kBuffer - 9000},
      {HeldStep::kHold, 3000},
      {HeldStep::kHold, 2000},
      {HeldStep::kCommit},
      {HeldStep::kWrite, 9}}},
    {"held text longer than the buffer refused, what was held kept",
     {{HeldStep::kWrite, 5000},
      {HeldStep::kHold, 100},
      {HeldStep::kHold, kBuffer, false},
      {HeldStep::kCommit},
      {HeldStep::kWrite, 9}}},
};

// Lines of `bytes` in all, each ended by LF, different for each `seed`.
std::string lf_lines(std::size_t bytes, char seed) {
  std::string text;
  for (std::size_t i = 0; text.size() < bytes; ++i)
    text += i % 30 == 29 ? '\n' : static_cast<char>('a' + (seed + i) % 26);
  text.resize(bytes);
  if (!text.empty()) text.back() = '\n';
  return text;
}

std::string crlf_of(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Writes the case's steps to `channel`; with `path`, checks after each step
// that the file so far ends at a multiple of kWriteAlignment.
std::string write_held_steps(OutputChannel& channel, const HeldCase& c, const std::string& path) {
  std::string expected, held;
  char seed = 0;
  for (const HeldStep& step : c.steps) {
    std::string text = lf_lines(step.bytes, seed++);
    text.append(kTextSlack, '\n');  // line ends in the slack must be left alone
    const std::size_t n = step.bytes;
    switch (step.kind) {
      case HeldStep::kWrite:
        channel.write(text.data(), n);
        expected += crlf_of(text.substr(0, n));
        break;
      case HeldStep::kHold:
        EXPECT_EQ(step.taken, channel.hold_padded(text.data(), n));
        if (step.taken) held += crlf_of(text.substr(0, n));
        EXPECT_TRUE(channel.held_text() == held);
        break;
      case HeldStep::kCommit:
        channel.commit_held();
        expected += held;
        held.clear();
        break;
      case HeldStep::kDrop:
        channel.drop_held();
        held.clear();
        break;
    }
    if (!path.empty()) {
      EXPECT_EQ(0u, file_size(path) % kAlign);
    }
  }
  return expected;
}

TEST(HeldText, LandsWhereItIsCommittedAndNowhereWhenDropped) {
  for (const HeldCase& c : kHeldCases) {
    SCOPED_TRACE(c.name);
    expect_file_and_memory_get_the_text(
        [&c](OutputChannel& channel, const std::string& path) { return write_held_steps(channel, c, path); });
  }
}

// A run that stops closes its files quietly: text held then is left out.
TEST(HeldText, IsLeftOutByAQuietClose) {
  std::string in_memory;
  OutputChannel memory("Cannot write CREATE file");
  memory.open_memory(&in_memory, 1024);
  memory.write("  0\nLINE\n");
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(memory.hold_padded("  8\nLAYER\n                ", 10));
  memory.close_quietly();
  EXPECT_EQ("  0\r\nLINE\r\n", in_memory);
}

// Held text makes the channel write: to make room for it, or, committed
// past the buffer's capacity, to write the buffer out. A failed write stops
// the run with the channel's message.
TEST(HeldText, WritesToAFullDiskStopWithTheChannelsMessage) {
  struct Case {
    const char* name;
    std::size_t written;  // bytes of lines before the held text
    std::size_t held;
    bool commit;
  };
  const Case cases[] = {{"room made", kBuffer / 2, kBuffer / 2, false},
                        {"committed past the capacity", kBuffer - 9000, 5000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("out.dxf");
    ASSERT_EQ(0, symlink("/dev/full", path.c_str()));
    OutputChannel file("Cannot write CREATE file");
    ASSERT_TRUE(file.open_file(path));
    const std::string lines = lf_lines(kBuffer, 0) + std::string(kTextSlack, '\n');
    file.write(lines.data(), c.written);
    try {
      ASSERT_TRUE(file.hold_padded(lines.data(), c.held));
      if (c.commit) file.commit_held();
      FAIL() << "no stop";
    } catch (const FatalStop& stop) {
      EXPECT_STREQ("Cannot write CREATE file", stop.message);
    }
    file.close_quietly();
  }
}

TEST(ReservedRoom, IsSetAsideStepByStepAheadOfTheWrites) {
  test::TempDir dir;
  const std::uint64_t expected = 8 * OutputChannel::kReserveStep;
  if (free_bytes(dir.path()) < OutputChannel::kReserveFreeFactor * expected + kMiB) {
    GTEST_SKIP() << "not enough free space here";
  }
  const std::string path = dir.file("out.dxf");
  OutputChannel file("Cannot write CREATE file");
  ASSERT_TRUE(file.open_file(path));
  file.preallocate(expected);
  if (disk_bytes(path) < OutputChannel::kReserveStep) GTEST_SKIP() << "this file system sets no room aside";
  write_lines(file, 4 * kMiB);
  // One step ahead, not the whole size expected.
  EXPECT_GE(disk_bytes(path), OutputChannel::kReserveStep);
  EXPECT_LE(disk_bytes(path), OutputChannel::kReserveStep + kMiB);
  // Past half of the first step, the next is set aside.
  write_lines(file, OutputChannel::kReserveStep / 2);
  EXPECT_GE(disk_bytes(path), 2 * OutputChannel::kReserveStep);
  EXPECT_LE(disk_bytes(path), 2 * OutputChannel::kReserveStep + kMiB);
  file.close();
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_LE(disk_bytes(path), static_cast<std::uint64_t>(st.st_size) + kMiB);
}

// Bytes of the disk a file of `size` bytes takes at least: whole blocks of
// the file system, and one more for its own index of them.
std::uint64_t rounded_disk_bytes(const std::string& path, std::uint64_t size) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  const auto block = static_cast<std::uint64_t>(st.st_blksize);
  return (size + block - 1) / block * block + block;
}

TEST(ReservedRoom, KeepsAStepAheadOfAFileThatOutgrowsItsExpectedSize) {
  test::TempDir dir;
  if (free_bytes(dir.path()) < OutputChannel::kReserveFreeFactor * 3 * OutputChannel::kReserveStep) {
    GTEST_SKIP() << "not enough free space here";
  }
  const std::string path = dir.file("out.dxf");
  OutputChannel file("Cannot write CREATE file");
  ASSERT_TRUE(file.open_file(path));
  file.preallocate(kMiB);
  if (disk_bytes(path) < kMiB) GTEST_SKIP() << "this file system sets no room aside";
  // Past the size expected, a whole step beyond it.
  write_lines(file, 2 * kMiB);
  EXPECT_GE(disk_bytes(path), kMiB + OutputChannel::kReserveStep);
  EXPECT_LE(disk_bytes(path), kMiB + OutputChannel::kReserveStep + kMiB);
  // Past half of that step, one more.
  write_lines(file, OutputChannel::kReserveStep / 2);
  EXPECT_GE(disk_bytes(path), kMiB + 2 * OutputChannel::kReserveStep);
  EXPECT_LE(disk_bytes(path), kMiB + 2 * OutputChannel::kReserveStep + kMiB);
  file.close();
  // 64 bytes a line, each of the two calls rounded up to whole lines.
  const std::uint64_t lines = 2 * kMiB / 64 + OutputChannel::kReserveStep / 2 / 64;
  ASSERT_EQ(64 * lines, file_size(path));
  EXPECT_LE(disk_bytes(path), rounded_disk_bytes(path, file_size(path)));
}

TEST(ReservedRoom, NothingIsSetAsideWhereFreeSpaceIsShort) {
  test::TempDir dir;
  const std::string path = dir.file("out.dxf");
  OutputChannel file("Cannot write CREATE file");
  ASSERT_TRUE(file.open_file(path));
  // The disk holds less than the factor times what the file would take.
  file.preallocate(free_bytes(dir.path()) / OutputChannel::kReserveFreeFactor + kMiB);
  write_lines(file, 2 * kMiB);
  EXPECT_LE(disk_bytes(path), 4 * kMiB);
  file.close();
}

}  // namespace
}  // namespace travo
