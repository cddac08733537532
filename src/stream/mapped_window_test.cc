// Tests of mapped windows and their SIGBUS guard: a file cut while it is
// read ends the input as a failed read does; any other SIGBUS still ends
// the process.
#include "stream/mapped_window.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "stream/input_source.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

const std::size_t kPage = MappedWindow::page_size();

std::string pages_of(char c, std::size_t pages) { return std::string(pages * kPage, c); }

TEST(MappedWindowTest, CutFileReadsZerosAndIsRecordedNotACrash) {
  test::TempDir dir;
  const std::string path = dir.file("in.dxf");
  test::write_file(path, pages_of('a', 8));
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  MappedWindow window;
  ASSERT_TRUE(window.map(fd, 0, 8 * kPage));
  EXPECT_EQ('a', window.data()[3 * kPage]);
  ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(2 * kPage)));
  EXPECT_FALSE(window.faulted());
  EXPECT_EQ('a', window.data()[kPage]);  // still in the file
  EXPECT_EQ(0, window.data()[5 * kPage + 9]);
  EXPECT_TRUE(window.faulted());
  window.unmap();
  ASSERT_TRUE(window.map(fd, 0, 2 * kPage));
  EXPECT_FALSE(window.faulted()) << "a new window starts clean";
  close(fd);
}

TEST(MappedWindowTest, InputCutWhileReadEndsAsAFailedRead) {
  for (std::size_t window : {2 * kPage, InputSource::kFileWindow}) {
    test::TempDir dir;
    const std::string path = dir.file("in.dxf");
    test::write_file(path, pages_of('b', 40));
    InputSource file;
    ASSERT_TRUE(file.open_file(path, window));
    file.set_text_mode(false);
    std::string piece(kPage, '\0');
    ASSERT_EQ(kPage, file.read(piece.data(), kPage));
    ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(3 * kPage)));
    std::size_t read = kPage;
    while (std::size_t n = file.read(piece.data(), kPage)) read += n;
    EXPECT_TRUE(file.read_failed()) << window;
    EXPECT_LT(read, 40 * kPage) << window;
    EXPECT_EQ(-1, file.get()) << "the input stays at its end";
  }
}

// A SIGBUS outside the windows: the guard gives it the default action
// back, and the process ends by it.
TEST(MappedWindowDeathTest, OtherBusFaultsStillEndTheProcess) {
  test::TempDir dir;
  const std::string path = dir.file("other.dxf");
  test::write_file(path, pages_of('c', 4));
  auto fault_outside_the_windows = [&path] {
    int fd = open(path.c_str(), O_RDONLY);
    MappedWindow window;  // the guard is installed and one range guarded
    window.map(fd, 0, kPage);
    void* other = mmap(nullptr, 4 * kPage, PROT_READ, MAP_SHARED, fd, 0);
    if (truncate(path.c_str(), 0) != 0) _exit(2);
    volatile char c = static_cast<const char*>(other)[2 * kPage];
    (void)c;
    _exit(0);
  };
  EXPECT_EXIT(fault_outside_the_windows(), ::testing::KilledBySignal(SIGBUS), "");
  auto sent_bus_signal = [] {
    MappedWindow window;
    window.map(open("/proc/self/exe", O_RDONLY), 0, kPage);
    raise(SIGBUS);
    _exit(0);
  };
  EXPECT_EXIT(sent_bus_signal(), ::testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace travo
