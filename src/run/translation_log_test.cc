// Tests of the translation log's layout and timestamps.
#include "run/translation_log.h"

#include <gtest/gtest.h>

#include "tests/translation_harness.h"

namespace travo {
namespace {

// Checks the log's text byte for byte by feeding it fixed times. Each time is built here by hand
// from its fields, so no time zone or real clock plays a part. The format test passes such times
// straight to format_log_time; the append tests plant noon_time in LogEnvironment and then read
// the file back, except for the one whose path cannot be opened.
std::tm at(int wday, int mon, int mday, int hour, int min, int sec) {
  std::tm t{};
  t.tm_wday = wday;
  t.tm_mon = mon;
  t.tm_mday = mday;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  return t;
}

TEST(FormatLogTime, TwelveHourClockWithMark) {
  struct Case {
    std::tm time;
    const char* text;
  };
  // The hours sit on both sides of each turn of the clock: 0 stays 00 with am, 12 stays 12 with
  // pm, and only from 13 on are 12 taken off, so 13 prints as 01 and 23 as 11.
  const Case cases[] = {
      {at(0, 0, 7, 0, 5, 0), "Sun Jan 07 00:05:00am"},     {at(2, 2, 7, 11, 59, 9), "Tue Mar 07 11:59:09am"},
      {at(6, 11, 31, 12, 30, 0), "Sat Dec 31 12:30:00pm"}, {at(3, 5, 1, 13, 15, 1), "Wed Jun 01 01:15:01pm"},
      {at(5, 8, 9, 23, 0, 59), "Fri Sep 09 11:00:59pm"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, format_log_time(c.time));
}

// A plain function, because local_time is a bare function pointer and cannot hold a lambda with
// captures.
std::tm noon_time() { return at(2, 2, 7, 12, 0, 0); }

TEST(AppendLog, TitleRuleThenEntriesWithoutFinalNewline) {
  test::TempDir dir;
  LogEnvironment log;
  log.path = dir.file("travo.log");
  log.local_time = noon_time;
  std::string create = "NEWPLAN.DXF";
  // Each entry brings its own leading newline and ends without one, so the order of these three
  // calls fixes the expected text.
  append_log(log, "PLAN.DXF", &create, {});
  append_log(log, "BROKEN.DXF", nullptr, "\nERROR - UNEXPECTED END OF FILE\n");
  // An empty TRANSLATE name still gets its comma, hence the ". . ,  Tue" expected below.
  append_log(log, "", nullptr, "\nERROR - No TRANSLATE file specified.\n");
  EXPECT_EQ(
      std::string(27, ' ') + "TRAVO.EXE TRANSLATION LOG\n" + std::string(79, '-') +
          "\nNEWPLAN.DXF . . translated from . . PLAN.DXF,  Tue Mar 07 12:00:00pm"
          "\n\nERROR - UNEXPECTED END OF FILE\n . . with file       . . BROKEN.DXF,  Tue Mar 07 12:00:00pm"
          "\n\nERROR - No TRANSLATE file specified.\n . . with file       . . ,  Tue Mar 07 12:00:00pm",
      test::read_file(dir.file("travo.log")));
}

TEST(AppendLog, UnwritableLogIsSilent) {
  LogEnvironment log;
  log.path = "/nonexistent-folder/travo.log";
  std::string create = "X.DXF";
  EXPECT_FALSE(append_log(log, "A.DXF", &create, {}));
  EXPECT_FALSE(test::file_exists("/nonexistent-folder/travo.log"));
}

TEST(AppendLog, TitleOnlyIntoAnEmptyLog) {
  const std::string title = std::string(27, ' ') + "TRAVO.EXE TRANSLATION LOG\n" + std::string(79, '-');
  const std::string entry = "\nX.DXF . . translated from . . A.DXF,  Tue Mar 07 12:00:00pm";
  struct Case {
    const char* name;
    const char* before;  // nullptr: no log yet
    std::string after;
  };
  // Size alone decides: an empty file gets the title like a missing one, while the 7 bytes of
  // "earlier" suppress it.
  const Case cases[] = {
      {"no log", nullptr, title + entry},
      {"an empty log", "", title + entry},
      {"a log with entries", "earlier", "earlier" + entry},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    if (c.before) test::write_file(dir.file("travo.log"), c.before);
    LogEnvironment log;
    log.path = dir.file("travo.log");
    log.local_time = noon_time;
    std::string create = "X.DXF";
    EXPECT_TRUE(append_log(log, "A.DXF", &create, {})) << c.name;
    EXPECT_EQ(c.after, test::read_file(dir.file("travo.log"))) << c.name;
  }
}

}  // namespace
}  // namespace travo
