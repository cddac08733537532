// What a translation notes for the report: each entity's destination, the
// entities its conversions write, the tables, sections and header
// variables it takes out; and that noting changes no output byte.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "run/command_line.h"
#include "run/drawing_report.h"
#include "run/run_driver.h"
#include "tests/terminal_screen.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

std::string entities(const std::vector<std::string>& groups_of_entities) {
  std::vector<std::string> all = {"0", "SECTION", "2", "ENTITIES"};
  all.insert(all.end(), groups_of_entities.begin(), groups_of_entities.end());
  all.insert(all.end(), {"0", "ENDSEC", "0", "EOF"});
  return groups(all);
}

// The files a translation wrote, "\r\n" line ends as written.
struct WrittenFiles {
  std::string create;
  std::string noncompatible;
};

// Translates `drawing` in-process with `switches` and a report; the files
// written go to `files` when it is given.
DrawingReport report_of(const std::string& drawing, const std::vector<std::string>& switches = {},
                        WrittenFiles* files = nullptr) {
  TempDir dir;
  write_file(dir.file("in.dxf"), drawing);
  std::vector<const char*> argv = {"travo"};
  for (const std::string& s : switches) argv.push_back(s.c_str());
  Options options;
  FileNames ignored;
  parse_arguments(static_cast<int>(argv.size()), argv.data(), options, ignored);
  FileNames names;
  names.translate_name = dir.file("in.dxf");
  names.create_name = dir.file("out.dxf");
  std::string shown;
  RunEnvironment environment;
  environment.console.capture = &shown;
  environment.log.path = dir.file("travo.log");
  Console console(environment.console);
  DrawingReport report;
  translate_drawing(options, names, environment, console, &report);
  if (files != nullptr) {
    files->create = read_file(dir.file("out.dxf"));
    if (file_exists(dir.file("out.del"))) files->noncompatible = read_file(dir.file("out.del"));
  }
  return report;
}

// The entity types of a DXF file's BLOCKS and ENTITIES sections, and how
// many of each.
std::map<std::string, long> section_entity_counts(const std::string& dxf) {
  std::map<std::string, long> counts;
  std::istringstream in(dxf);
  std::string code, value, section;
  bool name_due = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    int number = std::atoi(code.c_str());
    if (number == 0 && value == "SECTION") {
      name_due = true;
    } else if (number == 2 && name_due) {
      section = value;
      name_due = false;
    } else if (number == 0 && value == "ENDSEC") {
      section.clear();
    } else if (number == 0 && (section == "BLOCKS" || section == "ENTITIES")) {
      ++counts[value];
    }
  }
  return counts;
}

// What the report says reached each file, by entity type: the CREATE file
// holds the entities that reached it as themselves and those that
// conversions wrote.
void report_file_counts(const DrawingReport& report, std::map<std::string, long>& create,
                        std::map<std::string, long>& noncompatible) {
  for (const auto& [type, tally] : report.entities) {
    if (tally.to_create > 0) create[type] += tally.to_create;
    for (const auto& [to_type, count] : tally.became) create[to_type] += count;
    const long moved = tally.to_noncompatible + tally.walk_diverted;
    if (moved > 0) noncompatible[type] += moved;
  }
}

const std::vector<std::string> kFlatLine = {"0",  "LINE", "8",  "0",   "10", "1.0", "20", "2.0",
                                            "30", "5.0",  "11", "3.0", "21", "4.0", "31", "5.0"};
const std::vector<std::string> kSlopedLine = {"0",  "LINE", "8",  "0",   "10", "1.0", "20", "2.0",
                                              "30", "0.0",  "11", "3.0", "21", "4.0", "31", "5.0"};
const std::vector<std::string> k3dPolyline = {
    "0",  "POLYLINE", "8",  "0",   "66", "1",   "70", "8",  "0", "VERTEX", "8", "0",
    "10", "0.0",      "20", "0.0", "30", "0.0", "70", "32", "0", "VERTEX", "8", "0",
    "10", "1.0",      "20", "0.0", "30", "1.0", "70", "32", "0", "VERTEX", "8", "0",
    "10", "1.0",      "20", "1.0", "30", "2.0", "70", "32", "0", "SEQEND", "8", "0"};
const std::vector<std::string> kUnknown = {"0", "SPLINE", "8", "0", "10", "1.0", "20", "2.0"};

struct EntityCase {
  const char* name;
  std::vector<std::string> groups;
  std::vector<std::string> switches;
  const char* type;
  long to_create, converted, to_noncompatible, dropped;
  const char* became;  // the type the converted ones became, or ""
  long became_count;
};

class EntityNotes : public testing::TestWithParam<EntityCase> {};

TEST_P(EntityNotes, TallyTheEntityWhereItWent) {
  const EntityCase& c = GetParam();
  DrawingReport report = report_of(entities(c.groups), c.switches);
  ASSERT_EQ("completed", report.outcome) << report.message;
  ASSERT_EQ(1u, report.entities.count(c.type));
  const EntityTally& tally = report.entities.find(c.type)->second;
  EXPECT_EQ(c.to_create, tally.to_create);
  EXPECT_EQ(c.converted, tally.converted);
  EXPECT_EQ(c.to_noncompatible, tally.to_noncompatible);
  EXPECT_EQ(c.dropped, tally.dropped);
  if (*c.became == '\0') {
    EXPECT_TRUE(tally.became.empty());
  } else {
    ASSERT_EQ(1u, tally.became.size());
    EXPECT_EQ(c.became_count, tally.became.at(c.became));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Entities, EntityNotes,
    testing::Values(
        EntityCase{"FlatLineStaysALine", kFlatLine, {}, "LINE", 1, 0, 0, 0, "", 0},
        EntityCase{"SlopedLineBecomesA3dLine", kSlopedLine, {}, "LINE", 0, 1, 0, 0, "3DLINE", 1},
        EntityCase{"ThreeDPolylineBecomesItsSegments", k3dPolyline, {}, "POLYLINE", 0, 1, 0, 0, "3DLINE", 2},
        EntityCase{"UnknownEntityIsMoved", kUnknown, {}, "SPLINE", 0, 0, 1, 0, "", 0},
        EntityCase{"UnknownEntityWithoutDelFileIsDropped", kUnknown, {"/D"}, "SPLINE", 0, 0, 0, 1, "", 0},
        EntityCase{"EntityNamedByEIsMoved", kFlatLine, {"/E:LINE"}, "LINE", 0, 0, 1, 0, "", 0}),
    [](const testing::TestParamInfo<EntityCase>& info) { return std::string(info.param.name); });

TEST(TranslationNotes, RemovedTablesSectionsAndHeaderVariables) {
  std::string drawing = groups(
      {"0", "SECTION", "2", "HEADER",  "9", "$ACADVER", "1", "AC1006",  "9", "$HANDLING", "70", "1",
       "0", "ENDSEC",  "0", "SECTION", "2", "TABLES",   "0", "TABLE",   "2", "VPORT",     "70", "1",
       "0", "ENDTAB",  "0", "ENDSEC",  "0", "SECTION",  "2", "OBJECTS", "0", "ENDSEC",    "0",  "EOF"});
  DrawingReport report = report_of(drawing);
  ASSERT_EQ("completed", report.outcome) << report.message;
  EXPECT_EQ("AC1006", report.release);
  EXPECT_EQ(std::vector<std::string>{"$HANDLING"}, report.removed_header_variables);
  EXPECT_EQ(std::vector<std::string>{"VPORT"}, report.removed_tables);
  EXPECT_EQ(std::vector<std::string>{"OBJECTS"}, report.removed_sections);
}

TEST(TranslationNotes, LaterDrawingGivesItsReleaseAndRenamings) {
  DrawingReport report = report_of(read_file(std::string(TRAVO_FIXTURE_DIR) + "/later/r2000_drawing.dxf"));
  ASSERT_EQ("completed", report.outcome) << report.message;
  EXPECT_EQ("AC1015", report.release);
  ASSERT_FALSE(report.renamed.empty());
  EXPECT_EQ("linetype", report.renamed[0].kind);
  EXPECT_EQ("ByLayer", report.renamed[0].from);
  EXPECT_EQ("BYLAYER", report.renamed[0].to);
  EXPECT_NE(report.removed_sections.end(),
            std::find(report.removed_sections.begin(), report.removed_sections.end(), "OBJECTS"));
}

// A later drawing whose walk takes out an XLINE, a paper-space LINE and the
// paper-space block, converts an ELLIPSE and an MTEXT, and removes the
// APPID table, $DWGCODEPAGE and the OBJECTS section.
TEST(TranslationNotes, LaterDrawingReportMatchesItsFiles) {
  WrittenFiles files;
  DrawingReport report =
      report_of(read_file(std::string(TRAVO_FIXTURE_DIR) + "/report/later_takeouts.dxf"), {}, &files);
  ASSERT_EQ("completed", report.outcome) << report.message;
  std::map<std::string, long> create, noncompatible;
  report_file_counts(report, create, noncompatible);
  EXPECT_EQ(section_entity_counts(files.create), create);
  EXPECT_EQ(section_entity_counts(files.noncompatible), noncompatible);

  const EntityTally& ellipse = report.entities.at("ELLIPSE");
  EXPECT_EQ(1, ellipse.walk_converted);
  EXPECT_EQ(1, ellipse.became.at("POLYLINE"));
  const EntityTally& mtext = report.entities.at("MTEXT");
  EXPECT_EQ(1, mtext.walk_converted);
  EXPECT_EQ((std::map<std::string, long, std::less<>>{{"TEXT", 3}}), mtext.became);
  // Only the ELLIPSE's POLYLINE and the MTEXT's TEXTs are in the drawing.
  EXPECT_EQ(0u, report.entities.count("POLYLINE"));
  EXPECT_EQ(0u, report.entities.count("TEXT"));
  EXPECT_EQ(1, report.entities.at("XLINE").walk_diverted);
  EXPECT_EQ(1, report.entities.at("LINE").walk_diverted);
  EXPECT_EQ(2, report.entities.at("LINE").to_create);  // the model-space LINE and the block's
  EXPECT_EQ(1, report.entities.at("CIRCLE").walk_diverted);

  EXPECT_EQ(std::vector<std::string>{"APPID"}, report.removed_tables);
  EXPECT_EQ(std::vector<std::string>{"$DWGCODEPAGE"}, report.removed_header_variables);
  EXPECT_EQ(std::vector<std::string>{"OBJECTS"}, report.removed_sections);
}

// With /D what the walk takes out goes to neither file, and the report
// says so.
TEST(TranslationNotes, LaterDrawingTakeOutsAreDroppedWithoutNoncompatibleFile) {
  DrawingReport report =
      report_of(read_file(std::string(TRAVO_FIXTURE_DIR) + "/report/later_takeouts.dxf"), {"/D"});
  ASSERT_EQ("completed", report.outcome) << report.message;
  std::string json = report_json({&report});
  EXPECT_NE(
      std::string::npos,
      json.find("\"XLINE\": {\"to_create\": 0, \"to_noncompatible\": 0, \"converted\": 0, \"dropped\": 1"))
      << json;
}

TEST(TranslationNotes, StopIsTheOutcome) {
  DrawingReport report = report_of(groups({"0", "SECTION", "2", "ENTITIES", "0", "LINE", "8"}));
  EXPECT_EQ("incomplete", report.outcome);
  EXPECT_FALSE(report.message.empty());
}

TEST(TranslationNotes, AReportChangesNoOutputByte) {
  for (const std::string& name : corpus_drawing_names()) {
    std::string drawing = read_file(std::string(TRAVO_CORPUS_DIR) + "/" + name);
    RunResult plain = translate_text(drawing);
    RunResult reported = translate_text(drawing, {"--report", "report.json"});
    EXPECT_EQ(plain.status, reported.status) << name;
    EXPECT_EQ(plain.create, reported.create) << name;
    EXPECT_EQ(plain.noncompatible, reported.noncompatible) << name;
    // The status line is redrawn at most so many times a second, so the
    // bytes between redraws depend on the clock; the screen they leave
    // does not.
    EXPECT_EQ(final_screen(plain.console), final_screen(reported.console)) << name;
  }
}

}  // namespace
}  // namespace travo::test
