// Translations shared out among threads equal the run's own translation
// byte for byte: the same files, the same final screen, the same log and
// exit status, for drawings of every kind and chunks of many lengths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/group_mutator.h"
#include "sections/parallel_entities.h"
#include "tests/terminal_screen.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

const std::string kCorpus = TRAVO_CORPUS_DIR;

ParallelSettings without_threads() {
  ParallelSettings settings;
  settings.least_bytes = UINT64_MAX;
  return settings;
}

ParallelSettings with_chunks_of(std::size_t chunk_bytes) {
  ParallelSettings settings;
  settings.threads = 3;
  settings.chunk_bytes = chunk_bytes;
  settings.least_bytes = 0;
  return settings;
}

RunResult translate_with(const std::string& drawing, const std::vector<std::string>& switches,
                         const ParallelSettings& settings) {
  return translate_text(drawing, switches, settings);
}

// Chunk lengths from a few lines (an entity start guessed at almost every
// entity) to more than most test drawings hold.
const std::size_t kChunkLengths[] = {29, 512, 16 * 1024};

void expect_same_as_alone(const std::string& name, const std::string& drawing,
                          const std::vector<std::string>& switches = {}) {
  RunResult alone = translate_with(drawing, switches, without_threads());
  for (std::size_t chunk : kChunkLengths) {
    RunResult shared = translate_with(drawing, switches, with_chunks_of(chunk));
    std::string where = name + " in chunks of " + std::to_string(chunk);
    EXPECT_EQ(alone.status, shared.status) << where;
    EXPECT_TRUE(alone.create == shared.create) << where << ": CREATE files differ";
    EXPECT_TRUE(alone.noncompatible == shared.noncompatible) << where << ": non-compatible files differ";
    EXPECT_EQ(alone.log, shared.log) << where;
    EXPECT_EQ(final_screen(alone.console), final_screen(shared.console)) << where;
  }
}

std::string corpus_file(const std::string& name) { return read_file(kCorpus + "/" + name); }

TEST(ParallelTranslation, CorpusDrawingsTranslateAsAlone) {
  std::vector<std::string> names = corpus_drawing_names();
  if (names.empty()) GTEST_SKIP() << "no drawings in " << kCorpus;
  for (const std::string& name : names) {
    std::string drawing = corpus_file(name);
    expect_same_as_alone(name, drawing);
    expect_same_as_alone(name + " /V26 /UCS", drawing, {"/V26", "/UCS"});
    if (name.rfind("bin_", 0) != 0) expect_same_as_alone(name + " as binary", to_binary(drawing));
  }
}

// A section with the entity kinds and layouts that put chunks to the test.
std::string entities_section(const std::string& body) {
  return groups({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1006", "0", "ENDSEC", "0", "SECTION",
                 "2", "ENTITIES"}) +
         body + groups({"0", "ENDSEC", "0", "EOF"});
}

std::string repeated(const std::string& unit, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += unit;
  return text;
}

const std::string kLine = groups(
    {"0", "LINE", "8", "0", "10", "1.0", "20", "2.0", "30", "3.0", "11", "4.0", "21", "5.0", "31", "3.0"});
const std::string kSlopedLine = groups({"0", "LINE", "5", "2A", "8", "0", "10", "1.0", "20", "2.0", "30",
                                        "3.0", "11", "4.0", "21", "5.0", "31", "6.0"});
const std::string kCircle = groups({"0", "CIRCLE", "8", "0", "10", "1.5", "20", "2.5", "30", "0.5", "40",
                                    "7.25", "210", "0.0", "220", "0.0", "230", "1.0"});
const std::string kVertex = groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "2.0", "30", "0.0"});
const std::string k2dPolyline =
    groups({"0", "POLYLINE", "8", "0", "66", "1"}) + repeated(kVertex, 3) + groups({"0", "SEQEND", "8", "0"});
const std::string k3dPolyline =
    groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "9"}) +
    repeated(groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "2.0", "30", "3.0", "70", "32"}), 4) +
    groups({"0", "SEQEND", "8", "0"});
const std::string kMesh =
    groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "16", "71", "2", "72", "3"}) +
    repeated(groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "2.0", "30", "3.0", "70", "64"}), 6) +
    groups({"0", "SEQEND", "8", "0"});
const std::string kRejectedPolyline =
    groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "9", "210", "0.0", "220", "1.0", "230", "0.0"}) +
    repeated(kVertex, 2) + groups({"0", "SEQEND", "8", "0"});
const std::string kMixture =
    kLine + kSlopedLine + kCircle + k2dPolyline + k3dPolyline + kMesh + kRejectedPolyline;

TEST(ParallelTranslation, MixedEntitiesTranslateAsAlone) {
  std::string drawing = entities_section(repeated(kMixture, 40));
  expect_same_as_alone("mixture", drawing);
  expect_same_as_alone("mixture /UCS /F", drawing, {"/UCS", "/F"});
  expect_same_as_alone("mixture /V26 /D", drawing, {"/V26", "/D"});
  expect_same_as_alone("mixture /G8", drawing, {"/G8"});
  expect_same_as_alone("mixture /G0", drawing, {"/G0"});
  expect_same_as_alone("mixture /E:SEQEND", drawing, {"/E:SEQEND"});
  expect_same_as_alone("mixture as binary", to_binary(drawing));
}

// The run writes the CREATE text of the chunks it takes several at a time:
// a CREATE file that cannot be written stops the run as it stops alone,
// with the chunks taken but not yet written given back. (The entity the
// status line names at the stop is the last one a chunk reached.)
TEST(ParallelTranslation, AFullCreateFileStopsAsAlone) {
  const std::string drawing = entities_section(repeated(kMixture, 3000));
  auto run_full = [&drawing](const ParallelSettings& settings) {
    TempDir dir;
    write_file(dir.file("in.dxf"), drawing);
    EXPECT_EQ(0, symlink("/dev/full", dir.file("out.dxf").c_str()));
    return run_in(dir, {"in.dxf", "out.dxf"}, dir.file("none"), dir.file("none"), settings);
  };
  RunResult alone = run_full(without_threads());
  ASSERT_EQ(2, alone.status);
  for (std::size_t chunk : kChunkLengths) {
    SCOPED_TRACE("chunks of " + std::to_string(chunk));
    RunResult shared = run_full(with_chunks_of(chunk));
    EXPECT_EQ(alone.status, shared.status);
    EXPECT_EQ(alone.log, shared.log);
    const std::string screen = final_screen(shared.console);
    EXPECT_NE(std::string::npos,
              screen.find("\nERROR - Cannot write CREATE file\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
        << screen;
  }
}

// Texts that look like entity starts, or entity starts that do not look
// like them, make a chunk's guess wrong: the chunk is translated again from
// where the output taken ends.
TEST(ParallelTranslation, MisleadingLayoutsTranslateAsAlone) {
  std::string layer_zero = groups({"0", "LINE", "8", "  0", "10", "1.0", "20", "2.0", "30", "3.0"});
  std::string bare_codes = "0\nCIRCLE\n8\n0\n10\n1.0\n20\n2.0\n40\n1.0\n";
  std::string unknown = groups({"0", "WIPEOUT", "8", "0", "10", "1.0"});
  std::string drawing = entities_section(repeated(kMixture + layer_zero + bare_codes + unknown, 20));
  expect_same_as_alone("misleading layouts", drawing);
  std::string crlf;
  for (char c : drawing) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  expect_same_as_alone("misleading layouts with CR LF", crlf);
  // A stray line between sections puts every later line out of step: group
  // codes are then read where values stand, to the end of the drawing.
  std::string out_of_step = entities_section(repeated(kMixture, 20));
  out_of_step.insert(out_of_step.find("  0\nSECTION\n  2\nENTITIES"), "stray\n");
  expect_same_as_alone("lines out of step", out_of_step);
}

// A polyline too long for a chunk, an entity name too long for the status
// line alone, a stop, a cut or a Ctrl-Z in the middle of the section: the
// run translates that stretch itself and gives the same result.
TEST(ParallelTranslation, StretchesTheRunMustTranslateItselfGiveTheSameResult) {
  std::string long_polyline = groups({"0", "POLYLINE", "8", "0", "66", "1"}) + repeated(kVertex, 3000) +
                              groups({"0", "SEQEND", "8", "0"});
  std::string long_name = groups({"0", "A_VERY_LONG_ENTITY_NAME_INDEED", "8", "0"});
  std::string before = repeated(kMixture, 20);
  std::string after = repeated(kMixture, 20);
  std::string section_end = groups({"0", "ENDSEC", "0", "EOF"});
  struct Case {
    const char* name;
    std::string drawing;
    bool binary_too;
  };
  const Case cases[] = {
      {"a long polyline", entities_section(before + long_polyline + after), true},
      {"a long entity name", entities_section(before + long_name + after), true},
      {"an invalid group code", entities_section(before + "x1\n0\n" + after), false},
      {"too many mesh vertices",
       entities_section(
           before + groups({"0", "POLYLINE", "66", "1", "70", "16", "71", "40", "72", "40"}) +
           repeated(groups({"0", "VERTEX", "10", "1.0", "20", "2.0", "30", "3.0", "70", "64"}), 1100) +
           groups({"0", "SEQEND"}) + after),
       true},
      {"a cut drawing", entities_section(before + after).substr(0, entities_section(before).size() - 7),
       false},
      {"a Ctrl-Z", entities_section(before + "\x1a" + after), false},
      {"no section end",
       entities_section(before + after)
           .substr(0, entities_section(before + after).size() - section_end.size()),
       true},
  };
  for (const Case& c : cases) {
    expect_same_as_alone(c.name, c.drawing);
    if (c.binary_too) expect_same_as_alone(std::string(c.name) + " as binary", to_binary(c.drawing));
  }
}

// A drawing of a later release: the entities of a Release 2000 drawing
// again and again, among units that only the walk over the whole drawing
// can take (a layer name first met there, which it renames), units whose
// text opens with groups taken out (paper space), and sequences that hold
// state from entity to entity (polyface meshes, attributes, mirrored and
// tilted polylines): stretches start and stop around them.
std::string later_drawing(const std::string& extra_units, int repeats) {
  std::string fixture = read_file(std::string(TRAVO_FIXTURE_DIR) + "/later/r2000_drawing.dxf");
  std::string body_start = "ENTITIES\n";
  std::string body_end = "  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS";
  std::size_t begin = fixture.find(body_start) + body_start.size();
  std::size_t end = fixture.find(body_end);
  std::string body = fixture.substr(begin, end - begin);
  return fixture.substr(0, begin) + repeated(body + extra_units, repeats) + fixture.substr(end);
}

const std::string kNewLayer = groups({"0", "LINE", "5", "50", "100", "AcDbEntity", "8", "Walls 1", "100",
                                      "AcDbLine", "10", "0.0", "20", "0.0", "11", "1.0", "21", "1.0"});
const std::string kPaperSpace = groups({"0", "CIRCLE", "100", "AcDbEntity", "67", "1", "8", "0", "100",
                                        "AcDbCircle", "10", "1.0", "20", "1.0", "40", "1.0"});
const std::string kPolyface =
    groups({"0", "POLYLINE", "100", "AcDbEntity", "8", "0", "100", "AcDbPolyFaceMesh", "66", "1", "70", "64",
            "71", "3", "72", "1"}) +
    groups({"0", "VERTEX", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "70", "192"}) +
    groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "0.0", "30", "0.0", "70", "192"}) +
    groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "1.0", "30", "1.0", "70", "192"}) +
    groups({"0", "VERTEX", "8", "0", "10", "0.0", "20", "0.0", "30", "0.0", "70", "128", "71", "1", "72", "2",
            "73", "3"}) +
    groups({"0", "SEQEND", "8", "0"});
const std::string kAttributes =
    groups({"0", "INSERT", "100", "AcDbEntity", "8", "0", "100", "AcDbBlockReference", "66", "1", "2", "*D1",
            "10", "1.0", "20", "1.0"}) +
    groups({"0", "ATTRIB", "8", "0", "10", "1.0", "20", "1.0", "40", "1.0", "1", "value", "2", "TAG", "70",
            "0"}) +
    groups({"0", "SEQEND", "8", "0"});
const std::string kTiltedAttributes =
    groups({"0", "INSERT", "8", "0", "66", "1", "2", "*D1", "10", "1.0", "20", "1.0", "210", "0.0", "220",
            "1.0", "230", "0.0"}) +
    groups({"0", "ATTRIB", "8", "0", "10", "1.0", "20", "1.0", "40", "1.0", "1", "v", "2", "T", "70", "0"}) +
    groups({"0", "SEQEND", "8", "0"});
const std::string kMirroredPolyline =
    groups({"0", "POLYLINE", "8", "0", "66", "1", "70", "1", "210", "0.0", "220", "0.0", "230", "-1.0"}) +
    groups({"0", "VERTEX", "8", "0", "10", "1.0", "20", "2.0", "42", "0.5"}) +
    groups({"0", "VERTEX", "8", "0", "10", "3.0", "20", "2.0"}) + groups({"0", "SEQEND", "8", "0"});

TEST(ParallelTranslation, LaterDrawingsTranslateAsAlone) {
  std::string units =
      kNewLayer + kPaperSpace + kPolyface + kAttributes + kTiltedAttributes + kMirroredPolyline;
  std::string drawing = later_drawing(units, 30);
  for (const std::vector<std::string>& switches : std::vector<std::vector<std::string>>{
           {}, {"/E:LINE"}, {"/E:SEQEND"}, {"/V26", "/UCS"}, {"/G8"}, {"/G0"}, {"/C", "/F:2"}}) {
    std::string where = "later drawing";
    for (const std::string& s : switches) where += " " + s;
    expect_same_as_alone(where, drawing, switches);
  }
  // A layer first met in the section's last stretch; then units the walk
  // must read itself all through.
  expect_same_as_alone("a name met last", later_drawing("", 30) + kNewLayer);
  std::string first = later_drawing(units, 15);
  std::string cut = first.substr(0, first.find("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS"));
  expect_same_as_alone("a later drawing cut in its entities", cut.substr(0, cut.size() - 30));
  std::size_t middle = first.find("  0\nMTEXT", first.size() / 2);
  expect_same_as_alone("an invalid group code in a stretch",
                       first.substr(0, middle) + "x1\n0\n" + first.substr(middle));
  expect_same_as_alone("a mesh with a missing SEQEND",
                       later_drawing(units + kPolyface.substr(0, kPolyface.find("  0\nSEQEND")), 15));
}

// Later drawings changed group by group as the fuzzer changes them: codes,
// values and entities moved, repeated, left out or cut off, wherever a
// stretch may start or stop.
TEST(ParallelTranslation, MutatedLaterDrawingsTranslateAsAlone) {
  std::string units =
      kNewLayer + kPaperSpace + kPolyface + kAttributes + kTiltedAttributes + kMirroredPolyline;
  const std::string drawing = later_drawing(units, 6);
  // 181 and 283 give a layer and a block a name that the walk over the
  // whole drawing renames where a stretch would start.
  std::vector<unsigned> seeds = {181, 283};
  for (unsigned seed = 1; seed <= 60; ++seed) seeds.push_back(seed);
  fuzz::GroupMutator mutator;
  for (unsigned seed : seeds) {
    std::string input = std::string(2, '\0') + drawing;  // no switches, ASCII
    input.resize(2 * input.size());
    std::size_t size =
        mutator.mutate(reinterpret_cast<std::uint8_t*>(input.data()), drawing.size() + 2, input.size(), seed);
    std::string mutant = input.substr(2, size - 2);
    std::string where = "mutation " + std::to_string(seed);
    expect_same_as_alone(where, mutant);
    expect_same_as_alone(where + " /E:LINE", mutant, {"/E:LINE"});
    expect_same_as_alone(where + " /G8 /V26", mutant, {"/G8", "/V26"});
  }
}

// The findings of the fuzzer, shared out in chunks of the length the
// fuzzer chose for each (one more than its size modulo 61) and of the
// usual lengths. Among them a later drawing whose POLYLINE stays open past
// its section's end, so that its translation reads on into the next
// ENTITIES section, where no stretch may start.
TEST(ParallelTranslation, FuzzFindingsTranslateAsAlone) {
  const std::string folder = std::string(TRAVO_FIXTURE_DIR) + "/fuzz";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string bytes = read_file(entry.path().string());
    fuzz::FuzzRun run =
        fuzz::decode_fuzz_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    std::string name = entry.path().filename().string();
    expect_same_as_alone(name, run.translate_file, run.switches);
    RunResult alone = translate_with(run.translate_file, run.switches, without_threads());
    RunResult shared =
        translate_with(run.translate_file, run.switches, with_chunks_of(1 + bytes.size() % 61));
    EXPECT_EQ(alone.status, shared.status) << name;
    EXPECT_TRUE(alone.create == shared.create) << name << ": CREATE files differ";
    EXPECT_TRUE(alone.noncompatible == shared.noncompatible) << name << ": non-compatible files differ";
    EXPECT_EQ(final_screen(alone.console), final_screen(shared.console)) << name;
  }
}

#ifdef TRAVO_GENERATOR
// Drawings of the benchmark's mix, large enough for many chunks of the
// length the program uses.
TEST(ParallelTranslation, GeneratedDrawingsTranslateAsAlone) {
  TempDir dir;
  for (const char* form : {"--format ascii --eol lf", "--format ascii --eol crlf", "--format binary",
                           "--release 2000 --mix plain", "--release 2000 --mix curves --eol crlf",
                           "--release 2000 --mix curves --format binary"}) {
    std::string path = dir.file("drawing.dxf");
    std::string command = std::string(TRAVO_GENERATOR) + " --size 3M " + form + " " + path + " 2> /dev/null";
    ASSERT_EQ(0, std::system(command.c_str())) << command;
    std::string drawing = read_file(path);
    RunResult alone = translate_with(drawing, {}, without_threads());
    ASSERT_EQ(0, alone.status) << form;
    ParallelSettings usual;
    usual.least_bytes = 0;
    ParallelSettings short_chunks = with_chunks_of(4096);
    for (const ParallelSettings& settings : {usual, short_chunks}) {
      RunResult shared = translate_with(drawing, {}, settings);
      std::string where = std::string(form) + " in chunks of " + std::to_string(settings.chunk_bytes);
      EXPECT_EQ(alone.status, shared.status) << where;
      EXPECT_TRUE(alone.create == shared.create) << where << ": CREATE files differ";
      EXPECT_TRUE(alone.noncompatible == shared.noncompatible) << where << ": non-compatible files differ";
      EXPECT_EQ(final_screen(alone.console), final_screen(shared.console)) << where;
    }
  }
}
#endif

}  // namespace
}  // namespace travo::test
