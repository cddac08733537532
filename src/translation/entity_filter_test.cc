// Tests of the generic entity translator: what each group of an entity
// becomes, whether the lists name its code or not.
#include "translation/entity_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/stream_fixture.h"
#include "translation/entity_groups.h"
#include "translation/entity_output.h"

namespace travo {
namespace {

constexpr CodeList kRejectHigh = {1071, 0, 0, 0, 0, 0, 0, 0};
constexpr CodeList kRenumberFrom = {30, 120, 0, 0, 0, 0, 0, 0};
constexpr CodeList kRenumberTo = {38, 1000, 0, 0, 0, 0, 0, 0};

struct FilterCase {
  const char* name;
  std::string groups;  // after the "  0" and name lines of the entity
  bool strict_ucs;
  const char* compatible;
  HandlerResult result;
};

class EntityFilterTest : public test::StreamTest {
 protected:
  // Loads an entity of type TEST with `groups`, then the next entity's
  // start, with the first two lines already read.
  void load_entity(const FilterCase& c) {
    options = Options();
    options.strict_ucs = c.strict_ucs;
    load("  0\nTEST\n" + c.groups + "  0\nNEXT\n");
    t().reader.read_code(t().code_line);
    t().reader.read_value(t().value_line, 0);
  }

  // Filters the entity group by group through filter_group alone.
  HandlerResult filter_by_groups() {
    const GroupLists lists = {&kRejectHigh, &HANDLE_Z_CODES, &kRenumberFrom, &kRenumberTo};
    HandlerResult keep = HandlerResult::kWriteCompatible;
    begin_entity(t());
    int code;
    while (read_entity_group(t(), code)) {
      append_to_buffer(t().noncompatible_buffer, t().code_line);
      append_to_buffer(t().noncompatible_buffer, t().value_line);
      keep = filter_group(t(), code, keep, lists);
    }
    return keep;
  }
};

TEST_F(EntityFilterTest, GroupsBecomeWhatTheListsSayWhicheverWayTheyAreFiltered) {
  const FilterCase cases[] = {
      {"unlisted kept", "  8\nA\n 62\n1\n", false, "  0\nTEST\n  8\nA\n 62\n1\n",
       HandlerResult::kWriteCompatible},
      {"dropped and renumbered", "  5\n1F\n 10\n1.0\n 30\n2.0\n 31\n3.0\n", false,
       "  0\nTEST\n 10\n1.0\n 38\n2.0\n", HandlerResult::kWriteCompatible},
      {"renumbered past three columns", "120\nX\n", false, "  0\nTEST\n1000\nX\n",
       HandlerResult::kWriteCompatible},
      {"high code rejects", "  8\nA\n1071\n5\n 62\n1\n", false, "  0\nTEST\n  8\nA\n",
       HandlerResult::kWriteNoncompatible},
      {"extrusion left out", "210\n0.0\n 62\n1\n", false, "  0\nTEST\n 62\n1\n",
       HandlerResult::kWriteCompatible},
      {"extrusion rejects under /UCS", " 62\n1\n210\n0.0\n 62\n2\n", true, "  0\nTEST\n 62\n1\n",
       HandlerResult::kWriteNoncompatible},
      {"negative code kept", " -3\nX\n", false, "  0\nTEST\n -3\nX\n", HandlerResult::kWriteCompatible},
  };
  for (const FilterCase& c : cases) {
    const std::string whole = "  0\nTEST\n" + c.groups;
    load_entity(c);
    EXPECT_EQ(c.result, filter_entity(t(), HandlerResult::kWriteCompatible, kRejectHigh, HANDLE_Z_CODES,
                                      kRenumberFrom, kRenumberTo))
        << c.name;
    EXPECT_EQ(c.compatible, std::string(t().compatible_buffer.view())) << c.name;
    EXPECT_EQ(whole, std::string(t().noncompatible_buffer.view())) << c.name;
    EXPECT_EQ("  0\n", std::string(t().code_line.view())) << c.name;

    load_entity(c);
    EXPECT_EQ(c.result, filter_by_groups()) << c.name << " by groups";
    EXPECT_EQ(c.compatible, std::string(t().compatible_buffer.view())) << c.name << " by groups";
    EXPECT_EQ(whole, std::string(t().noncompatible_buffer.view())) << c.name << " by groups";
  }
}

// With no codes that reject and not under /UCS an entity stays compatible:
// its text as read is not gathered, and its compatible text is the same.
TEST_F(EntityFilterTest, AnEntityThatMustStayCompatibleGathersOnlyItsCompatibleText) {
  const FilterCase cases[] = {
      {"unlisted kept", "  8\nA\n 62\n1\n", false, "  0\nTEST\n  8\nA\n 62\n1\n",
       HandlerResult::kWriteCompatible},
      {"dropped and renumbered", "  5\n1F\n 10\n1.0\n 30\n2.0\n 31\n3.0\n", false,
       "  0\nTEST\n 10\n1.0\n 38\n2.0\n", HandlerResult::kWriteCompatible},
      {"code listed to reject elsewhere kept", "  8\nA\n1071\n5\n", false, "  0\nTEST\n  8\nA\n1071\n5\n",
       HandlerResult::kWriteCompatible},
      {"extrusion left out", "210\n0.0\n 62\n1\n", false, "  0\nTEST\n 62\n1\n",
       HandlerResult::kWriteCompatible},
  };
  for (const FilterCase& c : cases) {
    load_entity(c);
    EXPECT_EQ(c.result, filter_entity(t(), HandlerResult::kWriteCompatible, NO_CODES, HANDLE_Z_CODES,
                                      kRenumberFrom, kRenumberTo))
        << c.name;
    EXPECT_EQ(c.compatible, std::string(t().compatible_buffer.view())) << c.name;
    EXPECT_EQ("", std::string(t().noncompatible_buffer.view())) << c.name;
    EXPECT_EQ("  0\n", std::string(t().code_line.view())) << c.name;
  }
}

// An entity passed as not compatible gathers its whole text as read.
TEST_F(EntityFilterTest, AnEntityPassedAsNotCompatibleGathersItsTextAsRead) {
  const FilterCase c = {"dropped", "  5\n1F\n 30\n2.0\n", false, "", HandlerResult::kWriteNoncompatible};
  load_entity(c);
  EXPECT_EQ(c.result, filter_entity(t(), HandlerResult::kWriteNoncompatible, NO_CODES, HANDLE_Z_CODES,
                                    kRenumberFrom, kRenumberTo));
  EXPECT_EQ("  0\nTEST\n  5\n1F\n 30\n2.0\n", std::string(t().noncompatible_buffer.view()));
}

// The codes an entity's lists leave out are told at once for codes below 64
// and looked up in the list for the others: both agree with the list.
TEST(UnlistedCodes, DropsWhatTheDropListHolds) {
  constexpr CodeList kDropHigh = {5, 63, 64, 370, 0, 0, 0, 0};
  const CodeList* drops[] = {&NO_CODES, &HANDLE_Z_CODES, &DIMENSION_DROP_CODES, &kDropHigh};
  for (const CodeList* drop : drops) {
    const GroupLists lists = {&kRejectHigh, drop, &kRenumberFrom, &kRenumberTo};
    const UnlistedCodes unlisted(lists);
    for (int code = -5; code <= 1100; ++code) {
      EXPECT_EQ(code_in_list(*drop, code) != 0, unlisted.drops(code, *drop)) << code;
    }
  }
}

}  // namespace
}  // namespace travo
