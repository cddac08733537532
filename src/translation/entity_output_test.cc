// Tests of the entity buffers and the writers of both output files.
#include "translation/entity_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"
#include "translation/options.h"

namespace travo {
namespace {

using OutputTest = test::StreamTest;

TEST_F(OutputTest, BeginEntitySeedsBothBuffers) {
  t().code_line.assign("  0\n");
  t().value_line.assign("LINE\n");
  // Leftover text from an earlier entity, which would stay in front of the seed if begin_entity
  // appended without clearing first.
  append_to_buffer(t().compatible_buffer, "old");
  begin_entity(t());
  EXPECT_EQ("  0\nLINE\n", t().compatible_buffer.view());
  EXPECT_EQ("  0\nLINE\n", t().noncompatible_buffer.view());
  // The length counts a newline as one byte, 4 for the code line and 5 for the name; the CR is
  // added only on the way to a file.
  EXPECT_EQ(9u, t().compatible_buffer.length());
}

TEST_F(OutputTest, BuffersHoldEntitiesOfAnyLength) {
  t().compatible_buffer.clear();
  // One group is 11 bytes with two newlines, so 1000 of them make 11000 bytes in the buffer and
  // 13000 in the file.
  std::string group = " 10\n1.0000\n";
  for (int i = 0; i < 1000; ++i) append_to_buffer(t().compatible_buffer, group);
  EXPECT_EQ(group.size() * 1000, t().compatible_buffer.length());
  write_buffer(t().create_file, t().compatible_buffer);
  EXPECT_EQ(group.size() * 1000 + 2000, create_text().size());  // each newline as CR LF
}

TEST_F(OutputTest, NewlinesAreStoredAsCrLf) {
  t().create_file.write("  0\nEOF\n");
  // A last line without a newline gets no line end of its own.
  t().create_file.write("no newline");
  EXPECT_EQ("  0\r\nEOF\r\nno newline", create_text());
}

TEST_F(OutputTest, WriteNoncompatibleHonoursSwitch) {
  write_noncompatible(t(), "kept\n");
  // The switch is looked up at each write, so turning it off leaves what was already written in
  // place.
  options.noncompatible_enabled = false;
  write_noncompatible(t(), "dropped\n");
  EXPECT_EQ("kept\r\n", noncompatible_text());
}

TEST_F(OutputTest, WriteRealUsesPrecision) {
  struct Case {
    int precision;
    double value;
    const char* text;
  };
  // 2.5 with no decimals lies exactly between 2 and 3 and goes to the even digit, with no decimal
  // point left behind.
  const Case cases[] = {{4, 2.0, "2.0000\r\n"},
                        {4, -1.25, "-1.2500\r\n"},
                        {0, 2.5, "2\r\n"},
                        {4, 0.0, "0.0000\r\n"},
                        {16, 0.5, "0.5000000000000000\r\n"}};
  std::string expected;
  for (const Case& c : cases) {
    options.real_precision = c.precision;
    write_real(t(), c.value, t().create_file);
    expected += c.text;
  }
  EXPECT_EQ(expected, create_text());
}

TEST_F(OutputTest, FullDiskStopsTheRun) {
  OutputChannel full("Cannot write CREATE file");
  // On Linux this device opens normally but fails each write with "no space left", so the error
  // shows only once bytes reach it. The close stands inside the lambda too, for text that is still
  // held back until then.
  ASSERT_TRUE(full.open_file("/dev/full"));
  std::string message = fatal_message([&] {
    for (int i = 0; i < 100000; ++i) full.write("  0\nLINE\n");
    full.close();
  });
  EXPECT_EQ("Cannot write CREATE file", message);
  EXPECT_EQ(StopKind::kOutputIncomplete, last_stop().kind);
}

// Room set aside for a file is given back when it closes, whether the run
// ends well or stops: the file takes no more of the disk than it holds.
TEST(OutputChannelTest, RoomSetAsideIsGivenBackAtClose) {
  for (bool quietly : {false, true}) {
    test::TempDir dir;
    std::string path = dir.file("out.dxf");
    OutputChannel file("Cannot write CREATE file");
    ASSERT_TRUE(file.open_file(path));
    file.preallocate(64 << 20);
    file.write("  0\nEOF\n");
    if (quietly) {
      file.close_quietly();
    } else {
      file.close();
    }
    struct stat st;
    ASSERT_EQ(0, stat(path.c_str(), &st));
    // Five bytes for each of the two lines, CR LF included.
    EXPECT_EQ(10, st.st_size) << quietly;
    // The size alone can't show room still reserved past the end of the file; st_blocks counts
    // what the disk really holds, in units of 512 bytes.
    EXPECT_LT(st.st_blocks * 512, 1 << 20) << quietly;  // far from the 64 MiB asked for
    EXPECT_EQ("  0\r\nEOF\r\n", test::read_file(path)) << quietly;
  }
}

}  // namespace
}  // namespace travo
