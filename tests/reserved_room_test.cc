// Room set aside ahead for the CREATE file: never on a disk too full for
// it, so that it cannot make a run fail, and never more than one step
// beyond what a run killed at once has written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "stream/output_channel.h"
#include "tests/child_run.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// A tmpfs of `size` mounted on `folder` while it lives (needs root).
class SmallFileSystem {
 public:
  SmallFileSystem(const std::string& folder, const std::string& size) : folder_(folder) {
    mounted_ = mkdir(folder.c_str(), 0755) == 0 &&
               mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// Writes a drawing of `count` entities unknown to the older release, each
// followed by a POINT: its CREATE file is small, its non-compatible file
// about as large as the drawing.
void write_mostly_unknown(const std::string& path, int count) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::string text = groups({"0", "SECTION", "2", "ENTITIES"});
  for (int i = 0; i < count; ++i) {
    text += groups({"0", "WIPEOUT", "8", "0", "10", std::to_string(i) + ".5", "20", "3.25", "30", "0.0"});
    if (i % 64 == 0) text += groups({"0", "POINT", "8", "0", "10", "1.0", "20", "2.0"});
    if (text.size() > (1 << 16)) {
      std::fwrite(text.data(), 1, text.size(), f);
      text.clear();
    }
  }
  text += groups({"0", "ENDSEC", "0", "EOF"});
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Writes a Release 2000 drawing of `count` ellipses: each is redrawn as a
// polyline of many vertices, so that its CREATE file is several times the
// size of the drawing.
void write_ellipses(const std::string& path, int count) {
  std::string text = groups({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC"});
  text += groups({"0", "SECTION", "2", "ENTITIES"});
  for (int i = 0; i < count; ++i) {
    text += groups({"0",   "ELLIPSE",     "5",  std::to_string(100 + i),
                    "100", "AcDbEntity",  "8",  "0",
                    "100", "AcDbEllipse", "10", std::to_string(i) + ".5",
                    "20",  "3.25",        "30", "0.0",
                    "11",  "20.0",        "21", "0.0",
                    "31",  "0.0",         "40", "0.5",
                    "41",  "0.0",         "42", "6.283185307179586"});
  }
  text += groups({"0", "ENDSEC", "0", "EOF"});
  write_file(path, text);
}

std::uint64_t file_size(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::uint64_t disk_bytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_blocks) * 512 : 0;
}

// The outputs fit the disk with room to spare; room set aside for the
// CREATE file as large as the drawing would not.
TEST(ReservedRoomRuns, ANearlyFullDiskTakesTheRunWhole) {
  TempDir dir;
  SmallFileSystem small(dir.file("small"), "3m");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  write_mostly_unknown(dir.file("in.dxf"), 40'000);
  ASSERT_GT(file_size(dir.file("in.dxf")), 1800 * 1024);
  RunResult r =
      run_in(dir, {"in.dxf", "small/out.dxf", "/L"}, dir.file("small/out.dxf"), dir.file("small/out.del"));
  EXPECT_EQ(0, r.status) << r.console.substr(r.console.size() > 400 ? r.console.size() - 400 : 0);
  EXPECT_TRUE(r.console.find("TRAVO translation COMPLETE") != std::string::npos);
  EXPECT_EQ(r.noncompatible.size() - 8, r.noncompatible.rfind("  0\nEOF\n"));
}

// A CREATE file that outgrows the size expected from its drawing is given
// room as it grows where the disk has it, and none on a small disk: the
// file is the same either way, and takes no room past its end.
TEST(ReservedRoomRuns, ACreateFileLargerThanExpectedIsTheSameOnASmallDisk) {
  TempDir dir;
  SmallFileSystem small(dir.file("small"), "16m");
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  write_ellipses(dir.file("in.dxf"), 3'000);  // about 0.45 MB, its CREATE file 6.5 MB
  RunResult roomy = run_in(dir, {"in.dxf", "out.dxf", "/L"}, dir.file("out.dxf"), dir.file("out.del"));
  RunResult cramped =
      run_in(dir, {"in.dxf", "small/out.dxf", "/L"}, dir.file("small/out.dxf"), dir.file("small/out.del"));
  ASSERT_EQ(0, roomy.status) << roomy.console;
  ASSERT_EQ(0, cramped.status) << cramped.console;
  ASSERT_GT(file_size(dir.file("out.dxf")), 2 * file_size(dir.file("in.dxf")));
  EXPECT_TRUE(roomy.create == cramped.create);
  for (const std::string& path : {dir.file("out.dxf"), dir.file("small/out.dxf")}) {
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    const auto block = static_cast<std::uint64_t>(st.st_blksize);
    // Whole blocks of the file system, and one for its own index of them.
    EXPECT_LE(disk_bytes(path), (file_size(path) + block - 1) / block * block + block) << path;
  }
}

// A file system that refuses to set room aside costs the run nothing but
// speed: the CREATE file, larger than expected, is the same.
TEST(ReservedRoomRuns, ACreateFileWhoseRoomIsRefusedIsTheSame) {
  TempDir dir, io;
  write_ellipses(dir.file("in.dxf"), 3'000);
  ChildRun usual(
      {dir.path(), {"in.dxf", "usual.dxf", "/L"}, "/dev/null", io.file("console"), io.file("console")});
  ASSERT_EQ(0, usual.wait(20'000));
  ChildSetup refused{
      dir.path(), {"in.dxf", "refused.dxf", "/L"}, "/dev/null", io.file("console"), io.file("console")};
  refused.refuse_fallocate = true;
  ChildRun run(refused);
  ASSERT_EQ(0, run.wait(20'000));
  ASSERT_GT(file_size(dir.file("usual.dxf")), 2 * file_size(dir.file("in.dxf")));
  EXPECT_TRUE(read_file(dir.file("usual.dxf")) == read_file(dir.file("refused.dxf")));
  EXPECT_LE(disk_bytes(dir.file("refused.dxf")), file_size(dir.file("refused.dxf")) + kMiB);
}

// A run killed at once (SIGKILL, or a second signal) never reaches its
// closing: what it leaves set aside is at most one step.
TEST(ReservedRoomRuns, AKilledRunLeavesAtMostOneStepSetAside) {
  TempDir dir, io;
  write_mostly_unknown(dir.file("in.dxf"), 2'000'000);  // about 95 MB
  const std::uint64_t drawing = file_size(dir.file("in.dxf"));
  // The non-compatible file is a pipe that the test leaves full: the run
  // is held up there, its CREATE file begun.
  ASSERT_EQ(0, mkfifo(dir.file("out.del").c_str(), 0644));
  int pipe = open(dir.file("out.del").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(pipe, 0);
  ChildRun run({dir.path(), {"in.dxf", "out", "/L"}, "/dev/null", io.file("console"), io.file("console")});
  // (A pipe of 64 KiB holds a little less when the writes do not fit it.)
  const int nearly_full = 60 * 1024;
  int held = 0;
  for (int i = 0; i < 5000 && held < nearly_full && !run.ended(); ++i) {
    ioctl(pipe, FIONREAD, &held);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(held, nearly_full) << "the run never filled the pipe";
  run.signal(SIGKILL);
  run.wait(10'000);
  close(pipe);
  const std::uint64_t written = file_size(dir.file("out.DXF"));
  // Room for the whole CREATE file expected would be far more.
  ASSERT_GT(drawing, written + OutputChannel::kReserveStep + kMiB);
  EXPECT_LE(disk_bytes(dir.file("out.DXF")), written + OutputChannel::kReserveStep + kMiB);
}

}  // namespace
}  // namespace travo::test
