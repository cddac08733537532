// Tests of an entity written into the CREATE file's buffer as it is read:
// the same bytes as filter_entity's text written after it, whatever the
// layout of the entity and the size of the buffer.
#include "translation/held_entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/output_channel.h"
#include "tests/stream_fixture.h"
#include "tests/translation_harness.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

constexpr CodeList kRenumberFrom = {30, 120, 0, 0, 0, 0, 0, 0};
constexpr CodeList kRenumberTo = {38, 1000, 0, 0, 0, 0, 0, 0};
constexpr GroupLists kLists = {&NO_CODES, &HANDLE_Z_CODES, &kRenumberFrom, &kRenumberTo};
constexpr UnlistedCodes kUnlisted(kLists);

// `count` groups of code 10 and a value that differs from group to group.
std::string many_groups(int count) {
  std::string groups;
  for (int i = 0; i < count; ++i) groups += " 10\n" + std::to_string(i) + ".5\n";
  return groups;
}

// The groups with each line end made CR LF.
std::string with_crlf(const std::string& groups) {
  std::string out;
  for (char c : groups) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

struct HeldCase {
  const char* name;
  std::string groups;       // after the "  0" and name lines of the entity
  bool ascii_only = false;  // a layout that binary input does not have
};

const std::vector<HeldCase> kHeldCases = {
    {"groups kept as they are", "  8\nWALLS\n 62\n1\n 10\n5242.919282\n 20\n7212.56184\n"},
    {"handle and z codes left out, z renumbered",
     "  5\n1F\n  8\n0\n 10\n1.0\n 30\n2.0\n 31\n3.0\n 70\n     0\n"},
    {"renumbered past three columns", "120\nX\n 62\n1\n"},
    {"extrusion left out", "210\n0.0\n220\n0.0\n230\n1.0\n 62\n1\n"},
    {"values of sixteen bytes and more", "  1\n0123456789abcde\n  1\n0123456789abcdef\n  3\n" +
                                             std::string(200, 'v') + "\n 30\n" + std::string(40, '7') + "\n"},
    {"empty values and a CR inside a value", "  1\n\n  3\nA\rB\n 30\n\n", true},
    {"CR LF line ends", with_crlf("  8\nWALLS\n 30\n2.0\n  5\n1F\n 62\n1\n"), true},
    {"CR LF line ends from the middle on", "  8\nWALLS\n" + with_crlf(" 30\n2.0\n 62\n1\n"), true},
    {"code lines in other layouts", "8\nWALLS\n30\n2.0\n 062\n1\n  5 \n1F\n", true},
    {"a negative code", " -3\nX\n 30\n4.0\n"},
    {"no groups", ""},
    {"many groups", many_groups(3000)},
    {"many groups in CR LF", with_crlf(many_groups(500)), true},
};

class HeldEntityTest : public test::StreamTest {
 protected:
  // The CREATE file's text after a short line and the entity of `c`, read
  // from ASCII or binary input, through a buffer of `buffer_size` bytes:
  // written by write_compatible_entity when `held`, else by filter_entity
  // and then compatible_buffer. *written tells whether
  // write_compatible_entity wrote the entity itself.
  std::string create_text_of(const HeldCase& c, bool binary, bool held, std::size_t buffer_size,
                             bool* written) {
    const std::string drawing = "  0\nTEST\n" + c.groups + "  0\nNEXT\n";
    load(binary ? test::to_binary(drawing) : drawing);
    sink_.clear();
    t().create_file.open_memory(&sink_, buffer_size);
    t().create_file.write("  0\nSECTION\n");
    t().reader.read_code(t().code_line);
    t().reader.read_value(t().value_line, 0);
    *written = false;
    if (held) {
      *written = write_compatible_entity(t(), kLists, kUnlisted);
    } else {
      filter_entity(t(), HandlerResult::kWriteCompatible, kLists, kUnlisted);
    }
    if (!*written) write_buffer(t().create_file, t().compatible_buffer);
    EXPECT_EQ("", std::string(t().noncompatible_buffer.view()));
    EXPECT_EQ("  0\n", std::string(t().code_line.view()));
    t().create_file.close();
    return sink_;
  }

  // The CREATE file lets go of sink_ before the fixture's translation
  // outlives it.
  void TearDown() override { t().create_file.close_quietly(); }

  std::string sink_;  // what the CREATE file receives
};

TEST_F(HeldEntityTest, WritesWhatFilterEntityLeavesToBeWritten) {
  const std::size_t sizes[] = {OutputChannel::kDefaultBufferSize, 4096, 200, 64};
  for (const HeldCase& c : kHeldCases) {
    for (bool binary : {false, true}) {
      if (binary && c.ascii_only) continue;
      for (std::size_t size : sizes) {
        SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", ASCII") + ", buffer " +
                     std::to_string(size));
        bool written;
        const std::string plain = create_text_of(c, binary, false, size, &written);
        EXPECT_FALSE(written);
        EXPECT_EQ(plain, create_text_of(c, binary, true, size, &written));
        // The text is held while it fits the buffer.
        if (plain.size() > size + 14) {
          EXPECT_FALSE(written);
        }
        if (size == OutputChannel::kDefaultBufferSize) {
          EXPECT_TRUE(written);
        }
      }
    }
  }
}

TEST_F(HeldEntityTest, TheEntityComesAfterTheTextBeforeIt) {
  bool written;
  const HeldCase c = {"z renumbered", "  5\n1F\n 30\n2.0\n"};
  EXPECT_EQ("  0\r\nSECTION\r\n  0\r\nTEST\r\n 38\r\n2.0\r\n",
            create_text_of(c, false, true, OutputChannel::kDefaultBufferSize, &written));
  EXPECT_TRUE(written);
}

// An entity cut off by the end of the input stops the run: none of it is
// in the CREATE file, as none of it is when filter_entity reads it.
TEST_F(HeldEntityTest, AnEntityCutOffLeavesNothingInTheFile) {
  for (std::size_t size : {OutputChannel::kDefaultBufferSize, std::size_t{64}}) {
    load("  0\nTEST\n  8\nWALLS\n 30\n2.0\n 62\n");
    sink_.clear();
    t().create_file.open_memory(&sink_, size);
    t().create_file.write("  0\nSECTION\n");
    t().reader.read_code(t().code_line);
    t().reader.read_value(t().value_line, 0);
    EXPECT_EQ("UNEXPECTED END OF FILE",
              fatal_message([&] { write_compatible_entity(t(), kLists, kUnlisted); }));
    t().create_file.close_quietly();
    EXPECT_EQ("  0\r\nSECTION\r\n", sink_) << size;
  }
}

}  // namespace
}  // namespace travo
