// Whole runs on hostile input and failing disks: the TRANSLATE file is never
// touched, nothing is written but the two outputs and the log, every stop is
// reported as a stop, and an output that cannot be written in full never
// passes as a completed translation.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "fuzz/output_checks.h"
#include "gtest/gtest.h"
#include "tests/sanitizers.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

const std::set<std::string> kRunFiles = {"in.dxf", "out.dxf", "out.del", "travo.log"};

std::set<std::string> files_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

struct CheckedRun {
  RunResult result;
  std::set<std::string> files;       // what the folder holds after the run
  bool translate_unchanged = false;  // same bytes and same modification time
};

// Translates `input` (in.dxf) to out.dxf in a fresh folder and records what
// the run left there.
CheckedRun run_checked(const std::string& input, const std::vector<std::string>& switches = {}) {
  TempDir dir;
  const std::string in = dir.file("in.dxf");
  write_file(in, input);
  struct stat before {
  }, after{};
  stat(in.c_str(), &before);
  std::vector<std::string> args = {"in.dxf", "out.dxf"};
  args.insert(args.end(), switches.begin(), switches.end());
  CheckedRun run;
  run.result = run_in(dir, args, dir.file("out.dxf"), dir.file("out.del"));
  stat(in.c_str(), &after);
  run.translate_unchanged = read_file(in) == input && after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                            after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
  run.files = files_in(dir.path());
  return run;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// A run ends in one of three ways, and the console says which.
void expect_sane_end(const RunResult& r) {
  ASSERT_TRUE(r.status >= 0 && r.status <= 2) << r.status;
  bool complete = contains(r.console, "\n\nTRAVO translation COMPLETE, ");
  bool error = contains(r.console, "\nERROR - ");
  bool warned = contains(r.console, "\nWARNING: NEW DXF FILE INCOMPLETE!\n");
  EXPECT_EQ(r.status == 0, complete) << r.console;
  EXPECT_EQ(r.status != 0, error) << r.console;
  EXPECT_EQ(r.status == 2, warned) << r.console;
}

std::string sample() { return read_file(std::string(TRAVO_SAMPLE_DIR) + "/house.dxf"); }

// A drawing of `lines` LINEs, large enough to fill the output buffers.
std::string many_lines(int lines) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 0; i < lines; ++i) {
    text += "  0\nLINE\n  8\nWALLS\n 10\n" + std::to_string(i) +
            ".5\n 20\n1.25\n 30\n0.0\n"
            " 11\n2.5\n 21\n3.5\n 31\n7.0\n";
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

// Every finding of the fuzzer, kept as its input, must end sanely and keep
// the run's invariants.
TEST(FuzzFindings, EveryKeptInputEndsSanely) {
  const std::string folder = std::string(TRAVO_FIXTURE_DIR) + "/fuzz";
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string()[0] != '.') inputs.push_back(entry.path().string());
  }
  if (inputs.empty()) GTEST_SKIP() << "no fuzz findings kept in " << folder;
  std::sort(inputs.begin(), inputs.end());
  for (const std::string& path : inputs) {
    SCOPED_TRACE(path);
    std::string bytes = read_file(path);
    fuzz::FuzzRun decoded =
        fuzz::decode_fuzz_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    CheckedRun run = run_checked(decoded.translate_file, decoded.switches);
    expect_sane_end(run.result);
    EXPECT_TRUE(run.result.crlf_ok);
    if (run.result.status == 0) {
      bool long_line =
          !decoded.translate_file.starts_with(kBinarySentinel) && fuzz::has_long_line(decoded.translate_file);
      const char* fault = fuzz::complete_create_fault(run.result.create, "\n", long_line);
      EXPECT_EQ(nullptr, fault) << fault << "\n" << run.result.create;
    }
    EXPECT_TRUE(run.translate_unchanged);
    EXPECT_TRUE(std::includes(kRunFiles.begin(), kRunFiles.end(), run.files.begin(), run.files.end()));
  }
}

// Faults the fuzzer found, each as the smallest drawing that shows it and
// the CREATE file it must give.
struct FoundCase {
  const char* name;
  std::string input;
  std::vector<std::string> switches;
  std::string create;
};

TEST(FuzzFindings, TranslateAsTheyMust) {
  const std::vector<FoundCase> cases = {
      // Without /G a group -1 is diverted, since -1 is then the diverted code.
      {"a group -1 in TABLES is a group like any other",
       "  0\nSECTION\n  2\nTABLES\n -1\nX\n  0\nENDSEC\n  0\nEOF\n",
       {"/G:62"},
       "  0\nSECTION\n  2\nTABLES\n -1\nX\n  0\nENDSEC\n  0\nEOF\n"},
  };
  for (const FoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> switches = c.switches;
    switches.push_back("/C");
    RunResult r = translate_text(c.input, switches);
    EXPECT_EQ(0, r.status) << r.console;
    EXPECT_EQ(c.create, r.create);
  }
}

struct InvariantCase {
  const char* name;
  std::string input;
  std::vector<std::string> switches;
  int status;
};

TEST(Invariants, TranslateFileUntouchedAndNothingElseWritten) {
  const std::string house = sample();
  const std::vector<InvariantCase> cases = {
      {"sample", house, {}, 0},
      {"sample for 2.6 without remarks", house, {"/V26", "/C", "/UCS"}, 0},
      {"sample without non-compatible file", house, {"/D"}, 0},
      {"sample without log", house, {"/L"}, 0},
      {"binary sample", to_binary(house), {"/F:9", "/G:62"}, 0},
      {"empty file", "", {}, 2},
      {"not a drawing", "Dear reader,\nthis is a letter.\n", {}, 2},
      {"bytes", std::string("\xff\xfe\0\x01\x1a\x7f", 6), {}, 2},
      {"truncated sample", house.substr(0, house.size() / 2), {}, 2},
      {"binary sentinel alone", to_binary(""), {}, 2},
      {"invalid group code", "  0\nSECTION\n  2\nENTITIES\nXX\n", {"/D", "/L"}, 2},
  };
  for (const InvariantCase& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedRun run = run_checked(c.input, c.switches);
    EXPECT_EQ(c.status, run.result.status) << run.result.console;
    expect_sane_end(run.result);
    EXPECT_TRUE(run.translate_unchanged);
    std::set<std::string> expected = kRunFiles;
    for (const std::string& s : c.switches) {
      if (s == "/D") expected.erase("out.del");
      if (s == "/L") expected.erase("travo.log");
    }
    EXPECT_EQ(expected, run.files);
  }
}

// What a run that must fail to write leaves in its folder.
struct WriteFailureCase {
  const char* name;
  const char* full_file;  // the output name linked to /dev/full
  int lines;              // LINEs of the drawing: few fit the buffers, many do not
  std::vector<std::string> switches;
  const char* error;  // the stop's message, or nullptr for a completed run
};

const std::vector<WriteFailureCase> kWriteFailures = {
    {"CREATE file full at its close", "out.dxf", 3, {}, "Cannot write CREATE file"},
    {"CREATE file full while translating", "out.dxf", 20000, {}, "Cannot write CREATE file"},
    {"non-compatible file full at its close", "out.del", 3, {}, "Cannot write non-compatible file"},
    {"non-compatible file full while translating",
     "out.del",
     20000,
     {"/UCS"},
     "Cannot write non-compatible file"},
    {"no non-compatible file with /D", "out.del", 20000, {"/D"}, nullptr},
};

// A drawing whose lines all carry an extrusion, so that with /UCS every
// entity goes to the non-compatible file.
std::string with_extrusions(std::string drawing) {
  std::string out;
  std::size_t at = 0, next;
  while ((next = drawing.find(" 31\n7.0\n", at)) != std::string::npos) {
    out.append(drawing, at, next + 8 - at);
    out += "210\n0.0\n220\n0.0\n230\n1.0\n";
    at = next + 8;
  }
  return out + drawing.substr(at);
}

TEST(WriteFailure, FullDiskStopsWithTheErrorNeverWithCompletion) {
  for (const WriteFailureCase& c : kWriteFailures) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("in.dxf"), with_extrusions(many_lines(c.lines)));
    ASSERT_EQ(0, symlink("/dev/full", dir.file(c.full_file).c_str()));
    std::vector<std::string> args = {"in.dxf", "out.dxf"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    // The harness must not read back the file linked to /dev/full.
    bool create_full = std::string_view(c.full_file) == "out.dxf";
    RunResult r = run_in(dir, args, dir.file(create_full ? "none" : "out.dxf"),
                         dir.file(create_full ? "out.del" : "none"));
    expect_sane_end(r);
    if (c.error == nullptr) {
      EXPECT_EQ(0, r.status);
      continue;
    }
    EXPECT_EQ(2, r.status);
    std::string error_line = std::string("\nERROR - ") + c.error + "\n";
    EXPECT_TRUE(contains(r.console, error_line + "WARNING: NEW DXF FILE INCOMPLETE!\n")) << r.console;
    EXPECT_TRUE(contains(r.log, error_line)) << r.log;
    EXPECT_FALSE(contains(r.log, "translated from"));
  }
}

TEST(WriteFailure, UnopenableNoncompatibleFileStopsBeforeTranslating) {
  TempDir dir;
  write_file(dir.file("in.dxf"), sample());
  ASSERT_EQ(0, mkdir(dir.file("out.del").c_str(), 0755));
  RunResult r = run_in(dir, {"in.dxf", "out.dxf"}, dir.file("out.dxf"), dir.file("none"));
  EXPECT_EQ(2, r.status);
  EXPECT_TRUE(contains(r.console,
                       "\nERROR - Cannot access non-compatible file\n"
                       "WARNING: NEW DXF FILE INCOMPLETE!\n"));
  // Only the remark reached the CREATE file: no section was translated.
  EXPECT_EQ("999\nRelease 9 compatible DXF file generated by TRAVO v1.1\n", r.create);
}

// A pipe whose reader has gone: every write fails with EPIPE.
TEST(WriteFailure, OutputWhoseReaderIsGoneStops) {
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  TempDir dir;
  write_file(dir.file("in.dxf"), sample());
  std::string writer = "/proc/self/fd/" + std::to_string(ends[1]);
  ASSERT_EQ(0, symlink(writer.c_str(), dir.file("out.dxf").c_str()));
  RunResult r = run_in(dir, {"in.dxf", "out.dxf"}, dir.file("none"), dir.file("out.del"));
  sigaction(SIGPIPE, &saved, nullptr);
  close(ends[1]);
  EXPECT_EQ(2, r.status);
  EXPECT_TRUE(contains(r.console, "\nERROR - Cannot write CREATE file\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
      << r.console;
}

// A small file system that fills up part way through the CREATE file.
class TinyFileSystem {
 public:
  explicit TinyFileSystem(const std::string& folder) : folder_(folder) {
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~TinyFileSystem() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

TEST(WriteFailure, FileSystemThatFillsUpStops) {
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.file("small").c_str(), 0755));
  TinyFileSystem small(dir.file("small"));
  if (!small.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
  write_file(dir.file("in.dxf"), many_lines(5000));
  RunResult r =
      run_in(dir, {"in.dxf", "small/out.dxf"}, dir.file("small/out.dxf"), dir.file("small/out.del"));
  EXPECT_EQ(2, r.status);
  EXPECT_TRUE(contains(r.console, "\nERROR - Cannot write CREATE file\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
      << r.console;
  EXPECT_FALSE(contains(r.console, "COMPLETE,"));
}

// One run of the real travo binary: exit status (or 128 + signal), what it
// printed, and its peak resident memory.
struct BinaryRun {
  int status = -1;
  std::string output;
  long max_rss_kib = 0;
};

// `fd3`, when not -1, is handed to the binary as its descriptor 3.
BinaryRun run_binary(const TempDir& dir, const std::vector<std::string>& args, int fd3 = -1) {
  BinaryRun run;
  const std::string output = dir.file("console.txt");
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    if (fd < 0 || null < 0 || chdir(dir.path().c_str()) != 0) _exit(126);
    dup2(null, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd3 >= 0) dup2(fd3, 3);
    std::vector<char*> argv = {const_cast<char*>(TRAVO_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TRAVO_BINARY, argv.data());
    _exit(127);
  }
  int wstatus = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &wstatus, 0, &usage) == pid) {
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.max_rss_kib = usage.ru_maxrss;
  }
  run.output = read_file(output);
  std::filesystem::remove(output);
  return run;
}

struct BinaryStopCase {
  const char* name;
  const char* link_name;    // linked to /dev/full, or nullptr
  const char* folder_name;  // made a folder so that it cannot be opened, or nullptr
  int status;
  const char* error;
};

TEST(WriteFailure, TheRealBinaryReportsEveryOutputFailure) {
  const std::vector<BinaryStopCase> cases = {
      {"CREATE file full", "out.dxf", nullptr, 2, "Cannot write CREATE file"},
      {"non-compatible file full", "out.del", nullptr, 2, "Cannot write non-compatible file"},
      {"non-compatible file a folder", nullptr, "out.del", 2, "Cannot access non-compatible file"},
      {"CREATE file and fallback folders", nullptr, "out.dxf", 1, "Cannot access CREATE file"},
  };
  for (const BinaryStopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("in.dxf"), many_lines(2000));
    if (c.link_name) {
      ASSERT_EQ(0, symlink("/dev/full", dir.file(c.link_name).c_str()));
    }
    if (c.folder_name) {
      ASSERT_EQ(0, mkdir(dir.file(c.folder_name).c_str(), 0755));
    }
    if (c.status == 1) {
      ASSERT_EQ(0, mkdir(dir.file("REL_9.DXF").c_str(), 0755));
    }
    BinaryRun run = run_binary(dir, {"in.dxf", "out.dxf"});
    EXPECT_EQ(c.status, run.status) << run.output;
    EXPECT_TRUE(contains(run.output, std::string("\nERROR - ") + c.error + "\n")) << run.output;
    EXPECT_EQ(c.status == 2, contains(run.output, "WARNING: NEW DXF FILE INCOMPLETE!"));
    EXPECT_FALSE(contains(run.output, "COMPLETE,"));
  }
}

// A CREATE file that is a pipe whose reader has gone: the binary must report
// the failed write, not die of the broken pipe.
TEST(WriteFailure, TheRealBinaryReportsABrokenPipe) {
  TempDir dir;
  write_file(dir.file("in.dxf"), many_lines(2000));
  int ends[2];
  ASSERT_EQ(0, pipe(ends));
  close(ends[0]);
  ASSERT_EQ(0, symlink("/proc/self/fd/3", dir.file("out.dxf").c_str()));
  BinaryRun run = run_binary(dir, {"in.dxf", "out.dxf", "/D"}, ends[1]);
  close(ends[1]);
  EXPECT_EQ(2, run.status) << run.output;
  EXPECT_TRUE(contains(run.output, "\nERROR - Cannot write CREATE file\nWARNING: NEW DXF FILE INCOMPLETE!\n"))
      << run.output;
}

// Hostile drawings written to disk for the memory runs.
struct MemoryCase {
  const char* name;
  void (*write)(const std::string& path);
};

// Writes `head`, then `count` copies of `unit`, then `tail`.
void write_repeated(const std::string& path, std::string_view head, std::string_view unit, long count,
                    std::string_view tail) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::string block;
  for (int i = 0; i < 4096 / static_cast<int>(unit.size() + 1) + 1; ++i) block += unit;
  long per_block = static_cast<long>(block.size() / unit.size());
  std::fwrite(head.data(), 1, head.size(), f);
  for (long done = 0; done < count; done += per_block) {
    long n = std::min(per_block, count - done);
    std::fwrite(block.data(), 1, static_cast<std::size_t>(n) * unit.size(), f);
  }
  std::fwrite(tail.data(), 1, tail.size(), f);
  std::fclose(f);
}

constexpr long kHugeBytes = 50L << 20;

const std::vector<MemoryCase> kMemoryCases = {
    {"a 50 MB line without newline",
     [](const std::string& p) {
       write_repeated(p, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n", "A", kHugeBytes, "");
     }},
    {"a 50 MB line of digits where a code stands",
     [](const std::string& p) {
       write_repeated(p, "  0\nSECTION\n  2\nHEADER\n", "7", kHugeBytes, "\n1\n  0\nENDSEC\n  0\nEOF\n");
     }},
    {"a 50 MB binary string without NUL",
     [](const std::string& p) {
       std::string head = to_binary("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n");
       head.push_back('\x01');
       write_repeated(p, head, "x", kHugeBytes, "");
     }},
    {"a mesh with huge M and N",
     [](const std::string& p) {
       write_repeated(
           p, "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n49\n 71\n32767\n 72\n32767\n",
           "  0\nVERTEX\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n 70\n64\n", 1024,
           "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");
     }},
    {"a 3D polyline of two million vertices",
     [](const std::string& p) {
       write_repeated(p, "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n9\n",
                      "  0\nVERTEX\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n 70\n32\n", 2000000,
                      "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");
     }},
    {"a 2D polyline of two million vertices",
     [](const std::string& p) {
       write_repeated(p, "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n",
                      "  0\nVERTEX\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n", 2000000,
                      "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");
     }},
    {"a mesh of more vertices than the store holds",
     [](const std::string& p) {
       write_repeated(
           p, "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n16\n 71\n2000\n 72\n2000\n",
           "  0\nVERTEX\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n 70\n64\n", 2000000,
           "  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n");
     }},
};

// Under AddressSanitizer with room for its own shadow and quarantine.
constexpr long kMemoryBoundKiB = kAddressSanitized ? 512 << 10 : 64 << 10;

// Peak memory of the real binary stays bounded however large the input:
// no line, string or vertex count makes it hold more than one entity.
TEST(MemoryBound, HugeInputKeepsPeakMemorySmall) {
  for (const MemoryCase& c : kMemoryCases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.write(dir.file("in.dxf"));
    BinaryRun run = run_binary(dir, {"in.dxf", "out.dxf", "/L"});
    EXPECT_TRUE(run.status == 0 || run.status == 2) << run.status << run.output.substr(0, 2000);
    EXPECT_LT(run.max_rss_kib, kMemoryBoundKiB);
    std::printf("[ memory   ] %s: status %d, peak %ld KiB\n", c.name, run.status, run.max_rss_kib);
  }
}

std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// True when both files hold the same bytes; read in blocks, so that the
// test process stays small for the memory measured in the next child.
bool same_bytes(const std::string& a, const std::string& b) {
  FILE* fa = std::fopen(a.c_str(), "rb");
  FILE* fb = std::fopen(b.c_str(), "rb");
  bool same = fa != nullptr && fb != nullptr;
  std::vector<char> block_a(1 << 16), block_b(1 << 16);
  while (same) {
    std::size_t na = std::fread(block_a.data(), 1, block_a.size(), fa);
    std::size_t nb = std::fread(block_b.data(), 1, block_b.size(), fb);
    same = na == nb && std::equal(block_a.begin(), block_a.begin() + na, block_b.begin());
    if (na == 0) break;
  }
  if (fa != nullptr) std::fclose(fa);
  if (fb != nullptr) std::fclose(fb);
  return same;
}

// One entity many times longer than an entity buffer holds in memory
// reaches its file whole, with peak memory as for a short one. (The peak
// of a child counts the test process it was forked from, which is kept
// small: a build that held the entity in memory peaks far higher.)
struct LongEntityCase {
  const char* name;
  const char* type;
  const char* output;  // the file that receives the entity
};

TEST(MemoryBound, OneLongEntityReachesItsFileWhole) {
  const std::vector<LongEntityCase> cases = {
      {"a kept CIRCLE of 24 MB", "CIRCLE", "out.dxf"},
      {"an unknown entity of 24 MB", "WIDGET", "out.del"},
  };
  const std::string unit = " 40\n1.0E+300\n";
  const long count = (24L << 20) / static_cast<long>(unit.size());
  for (const LongEntityCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string head = std::string("  0\nSECTION\n  2\nENTITIES\n  0\n") + c.type + "\n  8\n0\n";
    const std::string tail = "  0\nENDSEC\n  0\nEOF\n";
    write_repeated(dir.file("in.dxf"), head, unit, count, tail);
    BinaryRun run = run_binary(dir, {"in.dxf", "out.dxf", "/L", "/C"});
    EXPECT_EQ(0, run.status) << run.output.substr(0, 2000);
    EXPECT_LT(run.max_rss_kib, kMemoryBoundKiB);
    // Without the remark groups, the file that takes the entity is the
    // drawing itself with CR LF line ends.
    write_repeated(dir.file("expected"), with_crlf(head), with_crlf(unit), count, with_crlf(tail));
    EXPECT_TRUE(same_bytes(dir.file(c.output), dir.file("expected")));
    std::printf("[ memory   ] %s: status %d, peak %ld KiB\n", c.name, run.status, run.max_rss_kib);
  }
}

TEST(MemoryBound, OneLongBinaryEntityReachesItsFileWhole) {
  // Groups after the first carry no sentinel of their own.
  const auto groups_only = [](std::string_view ascii) { return to_binary(ascii).substr(22); };
  const std::string head = to_binary("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n");
  const std::string group = groups_only("40\n1.0E+300\n");
  const std::string tail = groups_only("0\nENDSEC\n0\nEOF\n");
  const long count = 1L << 20;  // about 9 MB, some 30 MB as text
  // The file of a one-group drawing shows how the group comes out.
  TempDir small;
  write_repeated(small.file("in.dxf"), head, group, 1, tail);
  ASSERT_EQ(0, run_binary(small, {"in.dxf", "out.dxf", "/L", "/C"}).status);
  const std::string one_group = read_file(small.file("out.dxf"));
  std::size_t at = one_group.find(" 40\r\n");
  std::size_t end = one_group.find("  0\r\n", at);
  ASSERT_NE(std::string::npos, end);

  TempDir dir;
  write_repeated(dir.file("in.dxf"), head, group, count, tail);
  BinaryRun run = run_binary(dir, {"in.dxf", "out.dxf", "/L", "/C"});
  EXPECT_EQ(0, run.status) << run.output.substr(0, 2000);
  EXPECT_LT(run.max_rss_kib, kMemoryBoundKiB);
  write_repeated(dir.file("expected"), one_group.substr(0, at), one_group.substr(at, end - at), count,
                 one_group.substr(end));
  EXPECT_TRUE(same_bytes(dir.file("out.dxf"), dir.file("expected")));
  std::printf("[ memory   ] a binary CIRCLE of 9 MB: status %d, peak %ld KiB\n", run.status, run.max_rss_kib);
}

}  // namespace
}  // namespace travo::test
