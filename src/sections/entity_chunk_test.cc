// Tests of one chunk of the ENTITIES section translated on its own: where
// it finds its start and what it keeps of the status texts.
#include "sections/entity_chunk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/translation_harness.h"

namespace travo {
namespace {

using test::groups;

class EntityChunkTest : public ::testing::Test {
 protected:
  // Translates the chunk given by `hint` and `stop_after` of the section
  // body `body` (an ASCII text of entities followed by ENDSEC).
  EntityChunk translate(const std::string& body, std::uint64_t hint, std::uint64_t stop_after) {
    InputSource source;
    source.open_memory(body);
    Translation t(options_, status_);
    EntityChunk chunk;
    chunk.hint = hint;
    chunk.stop_after = stop_after;
    std::atomic<bool> cancelled{false};
    translate_chunk(t, status_, source, false, chunk, cancelled);
    return chunk;
  }

  Options options_;
  KeptStatus status_;
};

const std::string kPoint = groups({"0", "POINT", "8", "0", "10", "1.0"});
const std::string kVertex = groups({"0", "VERTEX", "8", "0"});
const std::string kEndsec = groups({"0", "ENDSEC"});

// The chunk translates from its start to the first entity start after
// `stop_after`, and a start counts as one.
TEST_F(EntityChunkTest, StartsAfterTheFirstEntityLinePastItsHint) {
  const std::string body = kPoint + kPoint + kEndsec;
  const std::uint64_t start = kPoint.size() + 4;  // just after the second entity's "  0" line
  EntityChunk at_once = translate(body, 1, 0);
  ASSERT_EQ(EntityChunk::kStopped, at_once.outcome);
  EXPECT_EQ(start, at_once.start);
  EXPECT_EQ(start, at_once.end);
  EXPECT_EQ("", at_once.create_text);

  EntityChunk chunk = translate(body, 1, start);
  ASSERT_EQ(EntityChunk::kStopped, chunk.outcome);
  EXPECT_EQ(body.size() - kEndsec.size() + 4, chunk.end);
  EXPECT_EQ(6u, chunk.lines);
  EXPECT_EQ("  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n1.0\r\n", chunk.create_text);
  EXPECT_EQ("POINT\n", chunk.latest_status) << "as given; the run cuts it for the screen";
}

TEST_F(EntityChunkTest, NeverStartsAtAPolylinePart) {
  const std::string body = kPoint + kVertex + kPoint + kEndsec;
  EntityChunk chunk = translate(body, 1, 0);
  EXPECT_EQ(kPoint.size() + kVertex.size() + 4, chunk.start);
}

TEST_F(EntityChunkTest, ReadsToTheSectionEndAndKeepsItsValue) {
  const std::string body = kPoint + kPoint + kEndsec;
  EntityChunk chunk = translate(body, 1, UINT64_MAX - 1);
  ASSERT_EQ(EntityChunk::kSectionEnd, chunk.outcome);
  EXPECT_EQ("ENDSEC\n", chunk.closing_value);
  EXPECT_EQ(body.size(), chunk.end);
}

TEST_F(EntityChunkTest, NoEntityLineAfterTheHintIsNoStart) {
  const std::string body = kPoint + kEndsec;
  EXPECT_EQ(EntityChunk::kNoStart, translate(body, body.size() - 3, 0).outcome);
}

TEST_F(EntityChunkTest, AStopInsideTheChunkLeavesItToTheRun) {
  const std::string body = kPoint + groups({"0", "LINE", "8"}) + "0";  // ends inside an entity
  EXPECT_EQ(EntityChunk::kFailed, translate(body, 1, UINT64_MAX - 1).outcome);
}

TEST(KeptStatus, KeepsTheShownStartOfTheLatestText) {
  KeptStatus status;
  status.show_status("HEADER");
  status.show_status(std::string(40, 'X'));
  EXPECT_TRUE(status.has_status);
  EXPECT_EQ(std::string(kStatusShown, 'X'), std::string(status.latest, status.length));
  status.clear();
  EXPECT_FALSE(status.has_status);
  EXPECT_FALSE(status.long_status);
}

TEST(KeptStatus, MarksTextsWhoseTailTheScreenWouldKeep) {
  struct Case {
    std::string text;
    bool long_status;
  };
  const Case cases[] = {{std::string(kStatusBlanked, 'A'), false},
                        {std::string(kStatusBlanked + 1, 'A'), true},
                        {std::string(kStatusBlanked, 'A') + "\nBBBB", false},
                        {"LINE\n" + std::string(40, 'B'), false}};
  for (const Case& c : cases) {
    KeptStatus status;
    status.show_status(c.text);
    EXPECT_EQ(c.long_status, status.long_status) << c.text;
  }
}

}  // namespace
}  // namespace travo
