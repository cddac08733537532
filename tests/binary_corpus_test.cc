// The public binary drawings of every release decoded group by group: to
// their end, against their ASCII twin, and against ezdxf's reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "stream/binary_group.h"
#include "stream/binary_layout.h"
#include "stream/format.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Walks each binary drawing of the corpus with decode_binary_group into a DecodedDrawing, then
// holds that record against expected layouts and group counts, an ASCII twin, a table of spot
// values and the listing printed by a Python tool. decode_drawing is the one path from bytes to
// groups, and the tests share nothing but constant tables. A test is skipped when a drawing or the
// Python package it needs is absent, so a run without failures need not have compared everything.
const std::string kCorpus = TRAVO_CORPUS_DIR;

// A copy of one decoded group. The decoder fills the same BinaryGroup in each round, so the text
// has to be owned here. `real` is compared only where `type` is kReal.
struct DecodedGroup {
  int code;
  BinaryValueType type;
  std::string text;
  double real;
};

// `detected` and `layout` start equal and part only when the value of $ACADVER selects another
// layout. An empty `error` alone does not prove success: a file shorter than the header, or one
// whose layout stays unknown, also leaves it empty, with no groups.
struct DecodedDrawing {
  BinaryLayout detected = BinaryLayout::kUnknown;
  BinaryLayout layout = BinaryLayout::kUnknown;  // after $ACADVER
  std::vector<DecodedGroup> groups;
  std::size_t end = 0;  // offset after the last group decoded
  std::string error;    // why decoding stopped before 0/EOF
};

// True when every stretch of the group at `data` shorter than `taken`
// bytes asks for more.
bool shorter_stretches_ask_for_more(const unsigned char* data, std::ptrdiff_t taken, BinaryLayout layout,
                                    BinaryGroup& probe) {
  // Starts with the empty stretch and stops one byte short of the full group: for a group of 5
  // bytes the lengths 0 to 4 are tried. Anything but 0 is a failure, whether the decoder made a
  // group or called the bytes faulty.
  for (std::ptrdiff_t cut = 0; cut < taken; ++cut) {
    if (decode_binary_group(data, static_cast<std::size_t>(cut), layout, probe) != 0) return false;
  }
  return true;
}

// Decodes the binary drawing `bytes` up to its group 0/EOF, in the layout
// its first group shows and then the one its $ACADVER tells, as a reader
// would.
DecodedDrawing decode_drawing(const std::string& bytes) {
  DecodedDrawing d;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = kBinaryHeaderSize;
  // Both sizes are unsigned, so without this check the subtraction below would wrap to a huge
  // length.
  if (bytes.size() < at) return d;
  d.detected = d.layout = detect_binary_layout(data + at, bytes.size() - at);
  // Two buffers, because the trial decodes of shorter stretches write into theirs while the code,
  // type and value of `group` are still to be read.
  auto group = std::make_unique<BinaryGroup>();
  auto probe = std::make_unique<BinaryGroup>();
  bool version_next = false;
  // Without a known layout the bytes cannot be cut into groups, so the loop does not start and
  // `groups` stays empty.
  while (d.layout != BinaryLayout::kUnknown && at < bytes.size()) {
    std::ptrdiff_t taken = decode_binary_group(data + at, bytes.size() - at, d.layout, *group);
    std::string where = "at byte " + std::to_string(at) + ": ";
    if (taken == kNotAGroup) d.error = where + binary_fault_diagnostic(*group, d.layout);
    if (taken == 0) d.error = where + "cut short";
    // Both ways of failing leave `at` on the first byte of the group that did not decode, which is
    // then also what `end` reports.
    if (taken <= 0) break;
    if (!shorter_stretches_ask_for_more(data + at, taken, d.layout, *probe)) {
      d.error = where + "a shorter stretch made a group";
      break;
    }
    d.groups.push_back({group->code, group->type, std::string(group->value()), group->real});
    // The order of these two lines matters: the flag still speaks of the previous group when it is
    // tested, and is set for the next one afterwards. In bin_r12_ezdxf.dxf group 3 is 1/AC1009, so
    // group 4 is the first one read in the new layout.
    if (version_next && group->code == 1) d.layout = layout_for_version(d.layout, group->value());
    version_next = group->code == 9 && group->value() == "$ACADVER";
    // Moves on before the test for EOF, so that `end` includes the EOF group and can equal the
    // file size.
    at += static_cast<std::size_t>(taken);
    if (group->code == 0 && group->value() == "EOF") break;
  }
  d.end = at;
  return d;
}

// `detected` is what the first group alone shows, `layout` the one in force when decoding ends.
struct CorpusBinary {
  const char* name;
  BinaryLayout detected;
  BinaryLayout layout;
  std::size_t groups;  // as ezdxf counts them
};

// The Release 12 drawings are detected as Release 10 and put right by their $ACADVER; the other
// rows end in the layout they were detected in.
const CorpusBinary kCorpusBinaries[] = {
    {"bin_r12_ezdxf.dxf", BinaryLayout::kRelease10, BinaryLayout::kRelease12, 499},
    {"bin_r12_trimesh_ae.dxf", BinaryLayout::kRelease10, BinaryLayout::kRelease12, 1674},
    {"bin_r12_trimesh_uc.dxf", BinaryLayout::kRelease10, BinaryLayout::kRelease12, 556},
    {"bin_r13_ezdxf.dxf", BinaryLayout::kRelease13, BinaryLayout::kRelease13, 2075},
    {"bin_r2000_ezdxf.dxf", BinaryLayout::kRelease13, BinaryLayout::kRelease13, 1332},
    {"bin_noheader_ixmilia_diamond.dxf", BinaryLayout::kRelease10, BinaryLayout::kRelease10, 100},
};

std::string corpus_path(const char* name) { return kCorpus + "/" + name; }

TEST(BinaryCorpus, EveryGroupDecodesUpToTheEndOfTheFile) {
  for (const CorpusBinary& drawing : kCorpusBinaries) {
    std::string path = corpus_path(drawing.name);
    // The skip returns from the whole test, so one missing drawing also leaves out those after it
    // in the table.
    if (!file_exists(path)) GTEST_SKIP() << "missing " << path;
    std::string bytes = read_file(path);
    DecodedDrawing d = decode_drawing(bytes);
    EXPECT_EQ("", d.error) << drawing.name;
    EXPECT_EQ(drawing.detected, d.detected) << drawing.name;
    EXPECT_EQ(drawing.layout, d.layout) << drawing.name;
    EXPECT_EQ(drawing.groups, d.groups.size()) << drawing.name;
    // Fatal, since back() below must not be called on an empty vector.
    ASSERT_FALSE(d.groups.empty()) << drawing.name;
    EXPECT_EQ(0, d.groups.back().code) << drawing.name;
    EXPECT_EQ("EOF", d.groups.back().text) << drawing.name;
    // Holds only when nothing follows the EOF group in the file.
    EXPECT_EQ(bytes.size(), d.end) << drawing.name;
  }
}

struct AsciiGroup {
  int code;
  std::string value;
};

// Takes the lines in pairs, a code and then its value; a last line without a partner is dropped.
// Only the value loses its CR, because atoi skips leading blanks and stops after the digits: "
// 0\r" gives 0.
std::vector<AsciiGroup> ascii_groups(const std::string& text) {
  std::istringstream in(text);
  std::vector<AsciiGroup> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.push_back({std::atoi(code.c_str()), value});
  }
  return groups;
}

// Capitals only: "1F" passes, "1f" and an empty text do not.
bool is_hex_handle(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

// The ASCII twin was saved at another time, so its clock variables and the
// handles it gave out differ; every other value is the same.
bool saved_at_another_time(const std::string& header_variable) {
  return header_variable == "$TDUPDATE" || header_variable == "$TDINDWG" || header_variable == "$TDUSRTIMER";
}

// Pairs the groups by position, so the checks on size and code are fatal: after one extra group
// the later pairs would mean nothing. How two values are compared follows from the type the binary
// decoder gave.
TEST(BinaryCorpus, Release12BinaryHoldsTheGroupsOfItsAsciiTwin) {
  std::string binary_path = corpus_path("bin_r12_trimesh_ae.dxf");
  std::string ascii_path = corpus_path("r12_trimesh_ae_ascii.dxf");
  if (!file_exists(binary_path) || !file_exists(ascii_path)) GTEST_SKIP() << "missing twins";
  DecodedDrawing binary = decode_drawing(read_file(binary_path));
  std::vector<AsciiGroup> ascii = ascii_groups(read_file(ascii_path));
  ASSERT_EQ(ascii.size(), binary.groups.size());
  std::string variable;
  for (std::size_t i = 0; i < ascii.size(); ++i) {
    const DecodedGroup& b = binary.groups[i];
    const AsciiGroup& a = ascii[i];
    ASSERT_EQ(a.code, b.code) << "group " << i;
    // Names the header variable that the values after it belong to. A group 0 ends its reach, so
    // that reals in later sections are not passed over as clock values.
    if (a.code == 9) variable = a.value;
    if (a.code == 0) variable.clear();
    // Handles that agree go on to the ordinary comparison; those that differ need only look like
    // handles.
    if (a.code == 5 && a.value != b.text) {
      EXPECT_TRUE(is_hex_handle(a.value) && is_hex_handle(b.text)) << "group " << i;
    } else if (b.type == BinaryValueType::kReal) {
      if (saved_at_another_time(variable)) continue;
      // The ASCII twin keeps 16 significant digits.
      double expected = std::strtod(a.value.c_str(), nullptr);
      // The tolerance is relative above 1 and a flat 1e-15 below it: 335.7 may be off by about
      // 3.4e-13, 0.5 by 1e-15.
      EXPECT_NEAR(expected, b.real, 1e-15 * std::max(1.0, std::fabs(expected)))
          << "group " << i << ": " << a.value << " and " << b.text;
    } else if (b.type == BinaryValueType::kInt16) {
      // Compared as numbers, so blanks that pad the ASCII value do not count.
      EXPECT_EQ(std::atoi(a.value.c_str()), std::atoi(b.text.c_str())) << "group " << i;
    } else {
      EXPECT_EQ(a.value, b.text) << "group " << i;
    }
  }
}

struct SpotValue {
  const char* drawing;
  std::size_t index;  // of the group, counting from 0
  int code;
  const char* text;
};

// Values as ezdxf reads them (tools/binary_groups_ezdxf.py), one of each
// kind that tells the value types apart.
const SpotValue kSpotValues[] = {
    {"bin_r12_ezdxf.dxf", 3, 1, "AC1009"},
    {"bin_r12_ezdxf.dxf", 11, 10, "335.7175512218761"},
    {"bin_r12_ezdxf.dxf", 43, 40, "2.5"},
    {"bin_r12_ezdxf.dxf", 275, 30, "1e+20"},
    {"bin_r12_ezdxf.dxf", 415, 143, "0.03937007874"},
    {"bin_r12_ezdxf.dxf", 419, 147, "0.625"},
    {"bin_r12_ezdxf.dxf", 429, 171, "3"},
    {"bin_r12_ezdxf.dxf", 430, 172, "1"},
    {"bin_r12_trimesh_uc.dxf", 307, 12, "28.018499082411765"},
    {"bin_noheader_ixmilia_diamond.dxf", 8, 21, "-45.0"},
    {"bin_noheader_ixmilia_diamond.dxf", 41, 31, "-78.0"},
    {"bin_r13_ezdxf.dxf", 3, 1, "AC1012"},
    {"bin_r13_ezdxf.dxf", 359, 90, "32768"},
    {"bin_r13_ezdxf.dxf", 473, 281, "1"},
    {"bin_r13_ezdxf.dxf", 488, 100, "AcDbSymbolTable"},
    {"bin_r13_ezdxf.dxf", 865, 102, "{ACAD_REACTORS"},
    {"bin_r13_ezdxf.dxf", 974, 91, "509"},
    {"bin_r13_ezdxf.dxf", 1242, 1070, "2"},
    {"bin_r13_ezdxf.dxf", 1273, 310, "903313A31580"},
    {"bin_r2000_ezdxf.dxf", 3, 1, "AC1015"},
    {"bin_r2000_ezdxf.dxf", 13, 10, "-100.0"},
    {"bin_r2000_ezdxf.dxf", 423, 370, "-1"},
    {"bin_r2000_ezdxf.dxf", 437, 290, "1"},
    {"bin_r2000_ezdxf.dxf", 466, 90, "1153"},
    {"bin_r2000_ezdxf.dxf", 669, 390, "13"},
    {"bin_r2000_ezdxf.dxf", 899, 281, "1"},
    {"bin_r2000_ezdxf.dxf", 1137, 91, "-1023410177"},
};

TEST(BinaryCorpus, ValuesAreThoseEzdxfReads) {
  std::string loaded;
  DecodedDrawing d;
  for (const SpotValue& spot : kSpotValues) {
    std::string path = corpus_path(spot.drawing);
    if (!file_exists(path)) GTEST_SKIP() << "missing " << path;
    // The rows of one drawing stand together in the table, so each file is decoded once. A row out
    // of place would cost another decode but not change the result.
    if (loaded != spot.drawing) d = decode_drawing(read_file(path));
    loaded = spot.drawing;
    ASSERT_LT(spot.index, d.groups.size()) << spot.drawing;
    EXPECT_EQ(spot.code, d.groups[spot.index].code) << spot.drawing << " group " << spot.index;
    EXPECT_EQ(spot.text, d.groups[spot.index].text) << spot.drawing << " group " << spot.index;
  }
}

// The Python of Debian, which sees the package python3-ezdxf.
const char kPython[] = "/usr/bin/python3";
const std::string kEzdxfTool = std::string(TRAVO_FIXTURE_DIR) + "/../../tools/binary_groups_ezdxf.py";

// Returns what the command wrote to its standard output. The exit status is not kept, so a command
// that could not start and one that printed nothing both give an empty string, which the caller
// has to treat as a failure.
std::string command_output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The groups as the tool prints them: code, tab, value text, newline.
std::string listing(const DecodedDrawing& d) {
  std::string text;
  for (const DecodedGroup& g : d.groups) text += std::to_string(g.code) + "\t" + g.text + "\n";
  return text;
}

// The first line where two listings differ, numbered from 0.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 0;; ++line) {
    // Both listings are read in each round before anything is decided, so that they stay on the
    // same line.
    bool more_e = static_cast<bool>(std::getline(e, le));
    bool more_a = static_cast<bool>(std::getline(a, la));
    if (!more_e && !more_a) return "none";
    // The second condition catches a listing that has ended while the other still has a line, even
    // if the two strings happen to be equal.
    if (le != la || more_e != more_a) {
      return "group " + std::to_string(line) + ": ezdxf \"" + le + "\", decoded \"" + la + "\"";
    }
  }
}

TEST(BinaryCorpus, EveryGroupIsTheOneEzdxfReads) {
  // Tried on its own first, so that an absent package skips the test, whereas a tool that fails
  // with the package present gives empty output and fails the assertion below.
  std::string probe = std::string(kPython) + " -c 'import ezdxf' 2>/dev/null";
  if (std::system(probe.c_str()) != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed: the groups are not compared with its reading";
  }
  for (const CorpusBinary& drawing : kCorpusBinaries) {
    std::string path = corpus_path(drawing.name);
    if (!file_exists(path)) GTEST_SKIP() << "missing " << path;
    std::string expected = command_output(std::string(kPython) + " " + kEzdxfTool + " " + path);
    ASSERT_FALSE(expected.empty()) << drawing.name;
    std::string actual = listing(decode_drawing(read_file(path)));
    // Compares with == inside EXPECT_TRUE because EXPECT_EQ would print both listings, up to 2075
    // groups each. The search for the first difference runs only on failure, as the message is not
    // built otherwise.
    EXPECT_TRUE(expected == actual) << drawing.name << ", first difference at "
                                    << first_difference(expected, actual);
  }
}

}  // namespace
}  // namespace travo::test
