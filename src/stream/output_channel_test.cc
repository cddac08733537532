// Tests of the room an output file has set aside ahead of its writes.
#include "stream/output_channel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <string>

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
