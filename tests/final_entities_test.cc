// The polylines and 3DLINEs that the walk over a later drawing makes of
// curves, written in their final form, give exactly the files, screen and
// log that the translation of their text gives, for every switch set, on
// the run's thread and shared out among threads.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sections/parallel_entities.h"
#include "tests/terminal_screen.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

ParallelSettings alone(bool final_entities) {
  ParallelSettings settings;
  settings.least_bytes = UINT64_MAX;
  settings.final_entities = final_entities;
  return settings;
}

ParallelSettings shared_out(std::size_t chunk_bytes) {
  ParallelSettings settings;
  settings.threads = 3;
  settings.chunk_bytes = chunk_bytes;
  settings.least_bytes = 0;
  return settings;
}

void expect_same(const RunResult& read_again, const RunResult& final, const std::string& where) {
  EXPECT_EQ(read_again.status, final.status) << where;
  EXPECT_EQ(read_again.create, final.create) << where;
  EXPECT_EQ(read_again.noncompatible, final.noncompatible) << where;
  EXPECT_EQ(read_again.log, final.log) << where;
  EXPECT_EQ(final_screen(read_again.console), final_screen(final.console)) << where;
}

// An ELLIPSE of Release 2000 with the given style groups, centre height,
// axis end and extrusion (x, y, z texts); `ratio` 1 draws a circle.
std::string ellipse(const std::vector<std::string>& style, const std::string& z, const std::string& ratio,
                    const std::string& end_parameter,
                    const std::vector<std::string>& extrusion = {"0.0", "0.0", "1.0"}) {
  std::vector<std::string> pairs = {"0", "ELLIPSE", "5", "2F", "100", "AcDbEntity"};
  pairs.insert(pairs.end(), style.begin(), style.end());
  std::vector<std::string> shape = {
      "100", "AcDbEllipse", "10",  "10.0",       "20",         "5.0",        "30",
      z,     "11",          "4.0", "21",         "3.0",        "31",         "0.0",
      "210", extrusion[0],  "220", extrusion[1], "230",        extrusion[2], "40",
      ratio, "41",          "0.5", "42",         end_parameter};
  pairs.insert(pairs.end(), shape.begin(), shape.end());
  return groups(pairs);
}

// A cubic SPLINE of Release 2000 through control points at heights `z`.
std::string spline(const std::vector<std::string>& style, const std::vector<std::string>& z) {
  std::vector<std::string> pairs = {"0", "SPLINE", "5", "30", "100", "AcDbEntity"};
  pairs.insert(pairs.end(), style.begin(), style.end());
  std::vector<std::string> shape = {"100", "AcDbSpline", "210", "0.0", "220", "0.0", "230", "1.0", "70",
                                    "8",   "71",         "3",   "72",  "8",   "73",  "4",   "74",  "0",
                                    "40",  "0.0",        "40",  "0.0", "40",  "0.0", "40",  "0.0", "40",
                                    "1.0", "40",         "1.0", "40",  "1.0", "40",  "1.0"};
  const char* xy[4][2] = {{"0.0", "0.0"}, {"3.0", "7.5"}, {"6.0", "-2.25"}, {"9.0", "4.0"}};
  for (int i = 0; i < 4; ++i) {
    shape.insert(shape.end(), {"10", xy[i][0], "20", xy[i][1], "30", z[i]});
  }
  pairs.insert(pairs.end(), shape.begin(), shape.end());
  return groups(pairs);
}

// A SPLINE of Release 2000 given by fit points only.
std::string fit_spline(const std::vector<std::string>& style) {
  std::vector<std::string> pairs = {"0", "SPLINE", "100", "AcDbEntity"};
  pairs.insert(pairs.end(), style.begin(), style.end());
  std::vector<std::string> shape = {"100", "AcDbSpline", "70",  "8",   "71",  "3",   "72",  "0",   "73",
                                    "0",   "74",         "4",   "11",  "0.0", "21",  "0.0", "31",  "0.0",
                                    "11",  "2.0",        "21",  "3.0", "31",  "0.0", "11",  "5.0", "21",
                                    "1.0", "31",         "0.0", "11",  "8.0", "21",  "4.0", "31",  "0.0"};
  pairs.insert(pairs.end(), shape.begin(), shape.end());
  return groups(pairs);
}

// An LWPOLYLINE of Release 2000 with the given style and extrusion: a
// constant width, a thickness, an elevation, reals written in several
// forms, widths and bulges of its own.
std::string lwpolyline(const std::vector<std::string>& style, const std::string& flags,
                       const std::vector<std::string>& extrusion = {"0.0", "0.0", "1.0"}) {
  std::vector<std::string> pairs = {"0", "LWPOLYLINE", "5", "31", "100", "AcDbEntity"};
  pairs.insert(pairs.end(), style.begin(), style.end());
  std::vector<std::string> shape = {
      "100", "AcDbPolyline", "90",  "4",          "70",  flags,       "43", "0.25", "38", "1.50", "39", "2",
      "10",  "1.0",          "20",  "2",          "42",  "0.5",       "10", "3.25", "20", "-4",   "40", "0.1",
      "41",  "0.20",         "10",  "1e-3",       "20",  "5.0",       "42", "-1",   "10", "7",    "20", "8",
      "210", extrusion[0],   "220", extrusion[1], "230", extrusion[2]};
  pairs.insert(pairs.end(), shape.begin(), shape.end());
  return groups(pairs);
}

const std::vector<std::string> kPlain = {"8", "CURVES"};
const std::vector<std::string> kStyled = {"8", "Walls 1", "6", "DASHED", "62", "     5"};

// Curves of each kind the walk flattens: ellipses whole and in part, at a
// height, mirrored and tilted (3DLINEs), flat and twisted splines, a
// circle among them, lightweight polylines flat, mirrored and tilted, and
// an ellipse and a lightweight polyline after a POLYLINE still open, whose
// vertices the translation would give the open one.
std::string curves() {
  const std::string open_polyline = groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "0"}) +
                                    groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "2.0"});
  return ellipse(kPlain, "0.0", "0.5", "6.283185307179586") + ellipse(kStyled, "2.5", "0.25", "2.0") +
         ellipse(kPlain, "0.0", "0.5", "3.0", {"0.0", "0.0", "-1.0"}) +
         ellipse(kStyled, "1.0", "0.5", "6.283185307179586", {"0.0", "0.6", "0.8"}) +
         ellipse(kPlain, "0.0", "1.0", "6.283185307179586") + spline(kPlain, {"0.0", "0.0", "0.0", "0.0"}) +
         spline(kStyled, {"4.0", "4.0", "4.0", "4.0"}) + spline(kStyled, {"0.0", "1.0", "-1.0", "2.0"}) +
         fit_spline(kStyled) + lwpolyline(kPlain, "1") + lwpolyline(kStyled, "128") +
         lwpolyline(kStyled, "0", {"0.0", "0.0", "-1.0"}) + lwpolyline(kPlain, "1", {"0.0", "0.6", "0.8"}) +
         open_polyline + ellipse(kPlain, "0.0", "0.5", "2.0") + lwpolyline(kPlain, "0") +
         groups({"0", "SEQEND", "8", "0"});
}

// A Release 2000 drawing whose ENTITIES section, and a block, hold `body`
// `repeats` times.
std::string drawing_of(const std::string& body, int repeats) {
  std::string fixture = read_file(std::string(TRAVO_FIXTURE_DIR) + "/later/r2000_drawing.dxf");
  const std::string body_start = "ENTITIES\n";
  const std::string body_end = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS";
  std::size_t begin = fixture.find(body_start) + body_start.size();
  std::size_t end = fixture.find(body_end);
  std::string entities;
  for (int i = 0; i < repeats; ++i) entities += body;
  const std::string block =
      groups({"0", "BLOCK", "8", "0", "2", "CURVES", "70", "0", "10", "0.0", "20", "0.0", "30", "0.0"}) +
      body + groups({"0", "ENDBLK", "8", "0"});
  std::string drawing = fixture.substr(0, begin) + entities + fixture.substr(end);
  std::size_t blocks = drawing.find("BLOCKS\n") + std::string("BLOCKS\n").size();
  return drawing.substr(0, blocks) + block + drawing.substr(blocks);
}

const std::vector<std::vector<std::string>> kSwitchSets = {
    {},      {"/V26"},      {"/D"},        {"/C", "/F:2"}, {"/UCS"},    {"/G42"},        {"/G8"},
    {"/G0"}, {"/E:VERTEX"}, {"/E:3DLINE"}, {"/E:POLY"},    {"/T:0.05"}, {"/V26", "/T:0"}};

std::string named(const std::vector<std::string>& switches) {
  std::string name = "switches";
  for (const std::string& s : switches) name += " " + s;
  return name;
}

TEST(FinalEntities, CurvesGiveWhatTheirTextGives) {
  const std::string drawing = drawing_of(curves(), 1);
  for (const std::vector<std::string>& switches : kSwitchSets) {
    RunResult read_again = translate_text(drawing, switches, alone(false));
    ASSERT_EQ(0, read_again.status) << named(switches) << "\n" << read_again.console;
    expect_same(read_again, translate_text(drawing, switches, alone(true)), named(switches));
  }
}

TEST(FinalEntities, CurvesSharedOutGiveWhatTheirTextGivesAlone) {
  const std::string drawing = drawing_of(curves(), 40);
  for (const std::vector<std::string>& switches : kSwitchSets) {
    RunResult read_again = translate_text(drawing, switches, alone(false));
    for (std::size_t chunk : {std::size_t{300}, std::size_t{8192}}) {
      expect_same(read_again, translate_text(drawing, switches, shared_out(chunk)),
                  named(switches) + " in chunks of " + std::to_string(chunk));
    }
  }
}

// The report without the run's time, which varies from run to run.
std::string report_without_time(std::string report) {
  const std::string key = "\"seconds\": ";
  const std::size_t at = report.find(key);
  if (at == std::string::npos) return report;
  const std::size_t end = report.find(',', at);
  return report.erase(at + key.size(), end - at - key.size());
}

// A run that reports notes each entity as the translation writes it: its
// walk writes none in the final form, and the report is that of the text.
TEST(FinalEntities, CurvesGiveTheirTextsReport) {
  const std::string drawing = drawing_of(curves(), 1);
  TempDir dir;
  const std::vector<std::string> switches = {"--report", dir.file("report.json")};
  RunResult read_again = translate_text(drawing, switches, alone(false));
  const std::string report_read_again = report_without_time(read_file(dir.file("report.json")));
  expect_same(read_again, translate_text(drawing, switches, alone(true)), "--report");
  EXPECT_EQ(report_read_again, report_without_time(read_file(dir.file("report.json"))));
}

}  // namespace
}  // namespace travo::test
