// Tests of the entity buffer past its memory limit, where the text goes on
// in a temporary file.
#include "translation/entity_buffer.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "stream/fatal_stop.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

// Points $TMPDIR at `folder` while it lives.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::string& folder) {
    const char* old = getenv("TMPDIR");
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    setenv("TMPDIR", folder.c_str(), 1);
  }
  ~TemporaryFolder() {
    if (had_old_) {
      setenv("TMPDIR", old_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  bool had_old_ = false;
  std::string old_;
};

// Names in `folder` other than "." and "..".
int entries_in(const std::string& folder) {
  int count = 0;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return -1;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") ++count;
  }
  closedir(dir);
  return count;
}

// Groups numbered from `first`, so that a line out of place shows.
std::string numbered_groups(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += " 40\n" + std::to_string(i) + ".5\n";
  return text;
}

void append_lines(EntityBuffer& buffer, const std::string& text) {
  Line line;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at) + 1;
    line.assign(std::string_view(text).substr(at, end - at));
    buffer.append(line);
    at = end;
  }
}

std::string written(EntityBuffer& buffer) {
  std::string sink;
  OutputChannel channel("Cannot write CREATE file");
  channel.open_memory(&sink);
  buffer.write_to(channel);
  channel.close();
  return sink;
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A text followed by slack is appended as the plain append appends it, at
// every length about the sixteen-byte steps, into storage just grown or
// not yet grown.
TEST(EntityBufferAppend, PaddedTextsAsPlainOnes) {
  std::string source;
  for (int i = 0; i < 80; ++i) source += static_cast<char>('A' + i % 26);
  source.append(kTextSlack, '#');
  for (std::size_t n = 0; n <= 64; ++n) {
    EntityBuffer padded, plain;
    for (int round = 0; round < 3; ++round) {
      padded.append_padded(source.data(), n);
      plain.append(std::string_view(source.data(), n));
      padded.append("\n");
      plain.append("\n");
    }
    EXPECT_EQ(std::string(plain.view()), std::string(padded.view())) << n;
  }
}

TEST(EntityBufferSpill, TextPastTheMemoryLimitIsWrittenWholeAndInOrder) {
  test::TempDir dir;
  TemporaryFolder tmp(dir.path());
  EntityBuffer buffer;
  const std::string text = numbered_groups(0, 900000);  // about 11 MB
  ASSERT_GT(text.size(), 2 * EntityBuffer::kMemoryLimit);
  append_lines(buffer, text);
  EXPECT_TRUE(buffer.spilled());
  EXPECT_EQ(text.size(), buffer.length());
  EXPECT_LE(buffer.view().size(), EntityBuffer::kMemoryLimit);
  EXPECT_EQ(with_crlf(text), written(buffer));
  EXPECT_EQ(with_crlf(text), written(buffer));  // the text stays for another write
  EXPECT_EQ(0, entries_in(dir.path()));         // the file has no name
}

TEST(EntityBufferSpill, ANewEntityStartsEmptyInMemory) {
  test::TempDir dir;
  TemporaryFolder tmp(dir.path());
  EntityBuffer buffer;
  append_lines(buffer, numbered_groups(0, 500000));
  ASSERT_TRUE(buffer.spilled());
  buffer.clear();
  EXPECT_FALSE(buffer.spilled());
  EXPECT_EQ(0u, buffer.length());
  buffer.append("  0\nLINE\n");
  EXPECT_EQ("  0\r\nLINE\r\n", written(buffer));
}

TEST(EntityBufferSpill, ATextLongerThanTheLimitInOneAppend) {
  test::TempDir dir;
  TemporaryFolder tmp(dir.path());
  EntityBuffer buffer;
  const std::string head = "  0\nCIRCLE\n";
  const std::string body = numbered_groups(7, 600000);
  ASSERT_GT(body.size(), EntityBuffer::kMemoryLimit);
  buffer.append(head);
  buffer.append(body);
  buffer.append("  8\n0\n");
  EXPECT_EQ(with_crlf(head + body + "  8\n0\n"), written(buffer));
}

TEST(EntityBufferSpill, NoTemporaryFolderStopsTheRun) {
  test::TempDir dir;
  TemporaryFolder tmp(dir.file("missing"));
  EntityBuffer buffer;
  try {
    append_lines(buffer, numbered_groups(0, 500000));
    FAIL() << "no stop";
  } catch (const FatalStop& stop) {
    EXPECT_STREQ("Cannot write temporary file", stop.message);
    EXPECT_EQ(StopKind::kOutputIncomplete, stop.kind);
  }
}

TEST(EntityBufferSpill, ABufferThatStopsBeyondItsLimitNeverSpills) {
  test::TempDir dir;
  TemporaryFolder tmp(dir.path());
  EntityBuffer buffer;
  buffer.stop_beyond(4096);
  append_lines(buffer, numbered_groups(0, 300));  // under 4096 bytes
  EXPECT_EQ(with_crlf(numbered_groups(0, 300)), written(buffer));
  buffer.clear();
  EXPECT_THROW(append_lines(buffer, numbered_groups(0, 1000)), FatalStop);  // about 10 KB
  EXPECT_FALSE(buffer.spilled());
}

}  // namespace
}  // namespace travo
