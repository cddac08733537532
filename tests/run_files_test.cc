// Whole runs around the files of a run: a TRANSLATE name that leads to a
// folder or a device, output names that lead to one file, runs that write
// one CREATE file or one log at once, closed standard descriptors and a log
// that cannot be written.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "tests/child_run.h"
#include "tests/translation_harness.h"

namespace travo::test {
namespace {

// Runs the translator in a fresh temporary folder, through run_in or as a ChildRun, and checks its
// exit status, console text, log and output files. Many tests loop over a table of cases; where
// files must be linked, a make function does it after the plain files exist and before the run
// starts. Statuses seen here are 0 for a completed run, 1 for a stop before translating and 2 for
// a stop during it. Where output is checked in full, the expected text comes from translate_text
// or from an ordinary run, so these tests hold no translated text of their own.
const std::string kDrawing =
    groups({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8", "0",      "10", "1.0",
            "20", "2.0",     "11", "3.0",      "21", "4.0",  "0", "ENDSEC", "0",  "EOF"});

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Removes each CR, so that a file read from disk can be compared with the text translate_text
// returns, which has bare LF line ends.
std::string without_cr(std::string text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// Moves on one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa". The messages counted here cannot overlap themselves.
int count_of(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The writing end of a named pipe that a run reads as its TRANSLATE file.
class PipeFeed {
 public:
  // The pipe is made here, before the run starts, because the run must find the name in its
  // folder.
  explicit PipeFeed(const std::string& path) : path_(path) { mkfifo(path.c_str(), 0644); }
  ~PipeFeed() { close_feed(); }
  // Waits up to ten seconds for the run to open the pipe; true once it has.
  bool connect() {
    // 5000 tries with 2 ms between them give the ten seconds. With O_NONBLOCK, opening a pipe for
    // writing fails at once while nobody reads it; without it, open would hang for good if the run
    // stopped before reading.
    for (int i = 0; i < 5000 && fd_ < 0; ++i) {
      fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Clears O_NONBLOCK again, so that a write to a full pipe waits for the run to read instead of
    // failing.
    if (fd_ >= 0) fcntl(fd_, F_SETFL, 0);
    return fd_ >= 0;
  }
  void feed(const std::string& text) {
    // The result goes into a variable because GCC may still warn about an unused result after a
    // plain cast to void.
    ssize_t ignored = write(fd_, text.data(), text.size());
    (void)ignored;
  }
  // Closing the only writing end is what the run sees as end of file. Setting fd_ to -1 lets the
  // destructor call this again without closing a descriptor number that may since belong to
  // another file.
  void close_feed() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// ---- The TRANSLATE file ----

TEST(TranslateFile, FolderOrDeviceIsRefusedBeforeAnyFileIsCreated) {
  struct Case {
    const char* name;
    const char* link_to;  // nullptr: in.dxf is made a folder
  };
  // The two devices are reached through a symbolic link, so the check has to judge what the name
  // leads to. /dev/zero would never end and /dev/null would look like an empty drawing.
  const Case cases[] = {{"a folder", nullptr}, {"/dev/zero", "/dev/zero"}, {"/dev/null", "/dev/null"}};
  for (const Case& c : cases) {
    TempDir dir;
    if (c.link_to) {
      ASSERT_EQ(0, symlink(c.link_to, dir.file("in.dxf").c_str()));
    } else {
      ASSERT_EQ(0, mkdir(dir.file("in.dxf").c_str(), 0755));
    }
    // The name is given without its extension; the run still has to find in.dxf, or it would
    // report a missing file instead.
    RunResult r = run_in(dir, {"in", "out"}, dir.file("out.DXF"), dir.file("out.del"));
    EXPECT_EQ(1, r.status) << c.name;
    EXPECT_TRUE(contains(r.console, "\nERROR - TRANSLATE file is a folder or a device.\n"))
        << c.name << r.console;
    EXPECT_FALSE(contains(r.console, "WARNING")) << c.name;
    EXPECT_FALSE(r.create_exists) << c.name;
    EXPECT_FALSE(r.noncompatible_exists) << c.name;
    // In the log the same message is followed by a continuation line naming the file.
    EXPECT_TRUE(contains(r.log, "\nERROR - TRANSLATE file is a folder or a device.\n . . with file"))
        << c.name;
  }
}

TEST(TranslateFile, FolderNamedAtThePromptStopsTheRun) {
  // dir is what the run sees; io keeps the test's own keys and console files out of that folder.
  TempDir dir, io;
  ASSERT_EQ(0, mkdir(dir.file("in.DXF").c_str(), 0755));
  write_file(io.file("keys"), "in\nout\n");
  // The fields are the run's folder, its arguments, then standard input, output and errors. With
  // no arguments the run asks for the names, and the keys file answers.
  ChildRun run({dir.path(), {}, io.file("keys"), io.file("console"), io.file("console")});
  EXPECT_EQ(1, run.wait(10'000));
  EXPECT_TRUE(contains(read_file(io.file("console")), "\nERROR - TRANSLATE file is a folder or a device.\n"));
  EXPECT_FALSE(file_exists(dir.file("out.DXF")));
}

TEST(TranslateFile, NamedPipeIsReadLikeAFile) {
  TempDir dir;
  PipeFeed pipe(dir.file("in.dxf"));
  // The pipe is fed from a second thread because run_in returns only when the run has ended, and
  // the run cannot end before it has read the drawing.
  std::thread writer([&] {
    if (!pipe.connect()) return;
    pipe.feed(kDrawing);
    pipe.close_feed();
  });
  RunResult r = run_in(dir, {"in.dxf", "out"}, dir.file("out.DXF"), dir.file("out.del"));
  // The thread uses pipe by reference, so it must finish before pipe is destroyed; destroying an
  // unjoined std::thread would also end the whole test program.
  writer.join();
  EXPECT_EQ(0, r.status) << r.console;
  EXPECT_EQ(translate_text(kDrawing).create, r.create);
}

TEST(Prompt, StreamOfZeroBytesEndsTheRun) {
  TempDir dir, io;
  write_file(dir.file("in.dxf"), kDrawing);
  // /dev/zero gives neither a line end nor an end of file, so a prompt waiting for either would
  // read for ever. The time limit turns that into a failure.
  ChildRun run({dir.path(), {}, "/dev/zero", io.file("console"), io.file("console")});
  EXPECT_EQ(1, run.wait(20'000)) << "still reading the zeros";
  EXPECT_TRUE(
      contains(read_file(io.file("console")), "\nERROR - Input holds no keys: no file name entered.\n"));
  EXPECT_FALSE(file_exists(dir.file("out.DXF")));
}

// ---- Output names that lead to one file ----

TEST(SharedFiles, OutputsThatAreOneFileAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*make)(const TempDir& dir);
    const char* message;
    // It is nullptr where make removes out.DXF or where the shared file is the drawing, which is
    // compared in every case anyway.
    const char* kept;  // a file that must keep "old"; nullptr for none
  };
  const Case cases[] = {
      {"non-compatible file hard-linked to the CREATE file",
       [](const TempDir& d) { link(d.file("out.DXF").c_str(), d.file("out.del").c_str()); },
       "Non-compatible file is the CREATE file.", "out.DXF"},
      {"non-compatible file a symbolic link to the CREATE file",
       [](const TempDir& d) { symlink("out.DXF", d.file("out.del").c_str()); },
       "Non-compatible file is the CREATE file.", "out.DXF"},
      {"non-compatible file a link to the CREATE file yet to be made",
       [](const TempDir& d) {
         // With out.DXF gone, the link leads to a name that does not exist yet. There are no two
         // existing files to compare, so the run must notice that creating one would create the
         // other.
         unlink(d.file("out.DXF").c_str());
         // A relative link target is resolved from the link's own folder, so this leads to out.DXF
         // beside it.
         symlink("out.DXF", d.file("out.del").c_str());
       },
       "Non-compatible file is the CREATE file.", nullptr},
      {"log hard-linked to the CREATE file",
       [](const TempDir& d) { link(d.file("out.DXF").c_str(), d.file("travo.log").c_str()); },
       "Log file is the CREATE file.", "out.DXF"},
      {"log a link to the CREATE file yet to be made",
       [](const TempDir& d) {
         unlink(d.file("out.DXF").c_str());
         symlink("out.DXF", d.file("travo.log").c_str());
       },
       "Log file is the CREATE file.", nullptr},
      {"log a symbolic link to the non-compatible file",
       [](const TempDir& d) {
         // Unlike out.DXF, this file is not made by the loop below, so the case makes it to have
         // an "old" that can be kept.
         write_file(d.file("out.del"), "old");
         symlink("out.del", d.file("travo.log").c_str());
       },
       "Log file is the non-compatible file.", "out.del"},
      {"log hard-linked to the TRANSLATE file",
       [](const TempDir& d) { link(d.file("in.dxf").c_str(), d.file("travo.log").c_str()); },
       "Log file is the TRANSLATE file.", nullptr},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    write_file(dir.file("out.DXF"), "old");
    // Must follow the two writes: a hard link needs an existing file to link to.
    c.make(dir);
    RunResult r = run_in(dir, {"in.dxf", "out"}, dir.file("out.DXF"), dir.file("out.del"));
    EXPECT_EQ(1, r.status) << c.name;
    EXPECT_TRUE(contains(r.console, std::string("\nERROR - ") + c.message + "\n")) << c.name << r.console;
    EXPECT_FALSE(contains(r.console, "WARNING")) << c.name << r.console;
    EXPECT_EQ(kDrawing, read_file(dir.file("in.dxf"))) << c.name;
    if (c.kept) {
      // Opening an output for writing would already have emptied it, so "old" shows that the
      // refusal came first.
      EXPECT_EQ("old", read_file(dir.file(c.kept))) << c.name;
    }
  }
}

// The refusal covers just the files a run writes: with /L there is no log and with /D no
// non-compatible file, so their names may lead to the CREATE file.
TEST(SharedFiles, FilesTheRunDoesNotWriteMayBeLinked) {
  struct Case {
    const char* name;
    std::vector<std::string> switches;
    void (*make)(const TempDir& dir);
  };
  const Case cases[] = {
      {"no log, the log linked to the CREATE file",
       {"/L"},
       [](const TempDir& d) { link(d.file("out.DXF").c_str(), d.file("travo.log").c_str()); }},
      {"no non-compatible file, its name linked to the CREATE file",
       {"/D"},
       [](const TempDir& d) { link(d.file("out.DXF").c_str(), d.file("out.del").c_str()); }},
      {"both outputs /dev/null",
       {},
       [](const TempDir& d) {
         // Here both outputs are written and lead to one place, but it is a device that keeps
         // nothing, so neither can spoil the other.
         unlink(d.file("out.DXF").c_str());
         symlink("/dev/null", d.file("out.DXF").c_str());
         symlink("/dev/null", d.file("out.del").c_str());
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    write_file(dir.file("out.DXF"), "old");
    c.make(dir);
    std::vector<std::string> args = {"in.dxf", "out"};
    args.insert(args.end(), c.switches.begin(), c.switches.end());
    RunResult r = run_in(dir, args, dir.file("out.DXF"), dir.file("out.del"));
    EXPECT_EQ(0, r.status) << c.name << r.console;
  }
}

// ---- Runs at the same time ----

TEST(RunsAtOnce, OutputFileAnotherRunWritesIsRefused) {
  TempDir dir, io;
  write_file(dir.file("in.dxf"), kDrawing);
  PipeFeed pipe(dir.file("slow.dxf"));
  ChildRun first({dir.path(), {"slow.dxf", "out"}, "/dev/null", io.file("first"), io.file("first")});
  ASSERT_TRUE(pipe.connect());
  // Everything up to the section's end. The first run reads this much and then waits on the open
  // pipe, in the middle of its translation, for as long as the test needs.
  std::string head = kDrawing.substr(0, kDrawing.find("  0\nENDSEC"));
  pipe.feed(head);
  // Starting a second run before this text shows would be a race: the first might not hold its
  // output files yet.
  ASSERT_TRUE(wait_for_text(io.file("first"), "Translating:")) << read_file(io.file("first"));

  struct Case {
    const char* create;
    const char* message;
  };
  // "out.dxf" differs from the first run's "out.DXF" but shares its "out.del".
  const Case cases[] = {{"out", "CREATE file is in use."}, {"out.dxf", "Non-compatible file is in use."}};
  for (const Case& c : cases) {
    // The second run reads in.dxf, not the pipe, whose bytes it would take away from the first.
    ChildRun second({dir.path(), {"in.dxf", c.create}, "/dev/null", io.file("second"), io.file("second")});
    EXPECT_EQ(1, second.wait(10'000)) << c.create;
    EXPECT_TRUE(contains(read_file(io.file("second")), std::string("\nERROR - ") + c.message + "\n"))
        << read_file(io.file("second"));
  }

  // The rest of the drawing, from the ENDSEC pair on. The first run must now finish as if the
  // refused runs had never been there.
  pipe.feed(kDrawing.substr(head.size()));
  pipe.close_feed();
  EXPECT_EQ(0, first.wait(10'000)) << read_file(io.file("first"));
  RunResult alone = translate_text(kDrawing);
  EXPECT_EQ(alone.create, without_cr(read_file(dir.file("out.DXF"))));
  EXPECT_EQ(alone.noncompatible, without_cr(read_file(dir.file("out.del"))));
  std::string log = read_file(dir.file("travo.log"));
  EXPECT_TRUE(contains(log, "\nOUT.DXF . . translated from . . SLOW.DXF,  ")) << log;
  // The refused runs write to the log that the first run also uses, and each error must arrive
  // there exactly once.
  EXPECT_EQ(1, count_of(log, "CREATE file is in use.")) << log;
  EXPECT_EQ(1, count_of(log, "Non-compatible file is in use.")) << log;
}

TEST(RunsAtOnce, ANewLogGetsOneTitle) {
  // The race for a new log is not lost every time, so it is tried over 20 rounds, each in a fresh
  // folder without a log.
  constexpr int kRounds = 20;
  constexpr int kRuns = 12;
  for (int round = 0; round < kRounds; ++round) {
    TempDir dir;
    write_file(dir.file("in.dxf"), kDrawing);
    std::vector<std::unique_ptr<ChildRun>> runs;
    for (int i = 0; i < kRuns; ++i) {
      // Each run has its own CREATE file, out0 to out11, and /D leaves out the non-compatible
      // file, so the log is the one file they all write.
      runs.push_back(std::make_unique<ChildRun>(ChildSetup{
          dir.path(), {"in.dxf", "out" + std::to_string(i), "/D"}, "/dev/null", "/dev/null", "/dev/null"}));
    }
    for (auto& run : runs) EXPECT_EQ(0, run->wait(20'000)) << "round " << round;
    std::string log = read_file(dir.file("travo.log"));
    // Position 0 means nothing was written before the title. The title has 25 characters, so 27
    // blanks centre it over the 79 dashes.
    ASSERT_EQ(0u,
              log.find(std::string(27, ' ') + "TRAVO.EXE TRANSLATION LOG\n" + std::string(79, '-') + "\n"))
        << "round " << round << "\n"
        << log;
    ASSERT_EQ(1, count_of(log, "TRAVO.EXE TRANSLATION LOG")) << "round " << round << "\n" << log;
    // One entry for each run: none may overwrite another's.
    ASSERT_EQ(kRuns, count_of(log, " . . translated from . . IN.DXF,  ")) << "round " << round << "\n" << log;
  }
}

// ---- Closed standard descriptors ----

TEST(StandardStreams, ClosedOnesLeaveTheOutputsAsInANormalRun) {
  // A newly opened file gets the lowest free descriptor number. With standard output closed, an
  // output file could become descriptor 1 and receive the console text, so the files are compared
  // byte for byte with those of a normal run.
  std::string sample = std::string(TRAVO_SAMPLE_DIR) + "/house.dxf";
  TempDir normal, io;
  write_file(normal.file("in.dxf"), read_file(sample));
  ChildRun reference({normal.path(), {"in.dxf", "out"}, "/dev/null", io.file("console"), io.file("console")});
  ASSERT_EQ(0, reference.wait(20'000));
  ASSERT_TRUE(contains(read_file(io.file("console")), "TRAVO translation COMPLETE"));

  struct Case {
    const char* name;
    bool input, output, errors;  // which stay open
  };
  const Case cases[] = {
      {"input and output closed", false, false, true},
      {"all three closed", false, false, false},
      {"output closed", true, false, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir.file("in.dxf"), read_file(sample));
    // An empty name leaves that descriptor closed; standard output is closed in all three cases.
    ChildRun run(
        {dir.path(), {"in.dxf", "out"}, c.input ? "/dev/null" : "", "", c.errors ? io.file("errors") : ""});
    EXPECT_EQ(0, run.wait(20'000)) << c.name;
    EXPECT_EQ(read_file(normal.file("out.DXF")), read_file(dir.file("out.DXF"))) << c.name;
    EXPECT_EQ(read_file(normal.file("out.del")), read_file(dir.file("out.del"))) << c.name;
    EXPECT_TRUE(contains(read_file(dir.file("travo.log")), "OUT.DXF . . translated from . . IN.DXF"))
        << c.name;
    if (c.errors) {
      EXPECT_EQ("", read_file(io.file("errors"))) << c.name;
    }
  }
}

// ---- A log that cannot be written ----

const char kLogWarning[] = "WARNING - log entry could not be written to travo.log\n";

TEST(UnwritableLog, RunWarnsAndKeepsItsStatus) {
  struct Case {
    const char* name;
    std::string drawing;
    std::vector<std::string> args;
    int status;
    const char* ends;  // what the console shows just before the warning
  };
  const Case cases[] = {
      {"completed", kDrawing, {"in.dxf", "out"}, 0, "ready for AutoCAD Release 9 processing.\n"},
      {"stopped before translating", kDrawing, {"missing", "out"}, 1, "ERROR - TRANSLATE file not found.\n"},
      {"stopped while translating",
       groups({"0", "SECTION"}),
       {"in.dxf", "out"},
       2,
       "WARNING: NEW DXF FILE INCOMPLETE!\n"},
  };
  struct Log {
    const char* name;
    void (*make)(const TempDir& dir);
  };
  // The two logs fail at different steps: /dev/full can be opened but each write to it fails for
  // lack of space, while a folder cannot be opened for writing at all.
  const Log logs[] = {
      {"a link to /dev/full", [](const TempDir& d) { symlink("/dev/full", d.file("travo.log").c_str()); }},
      {"a folder", [](const TempDir& d) { mkdir(d.file("travo.log").c_str(), 0755); }},
  };
  for (const Log& log : logs) {
    for (const Case& c : cases) {
      // The real binary: a log on /dev/full cannot be read back in-process.
      TempDir dir, io;
      write_file(dir.file("in.dxf"), c.drawing);
      log.make(dir);
      // Output and errors share one file here, where a warning sent to both would show twice.
      ChildRun run({dir.path(), c.args, "/dev/null", io.file("console"), io.file("console")});
      EXPECT_EQ(c.status, run.wait(10'000)) << log.name << ", " << c.name;
      std::string console = read_file(io.file("console"));
      // Joining the two texts checks the order as well: the warning comes directly after the run's
      // own last message.
      EXPECT_TRUE(contains(console, std::string(c.ends) + kLogWarning))
          << log.name << ", " << c.name << console;
      EXPECT_EQ(1, count_of(console, kLogWarning)) << log.name << ", " << c.name << ": once on a shared file";
    }
  }
}

// A read-only tmpfs over a folder, holding a drawing; unmounted when
// destroyed. Needs root.
class ReadOnlyFolder {
 public:
  // The order matters: a new tmpfs is empty and hides what the folder held, so the drawing is
  // written after mounting, and before the remount that forbids writing.
  ReadOnlyFolder(const std::string& folder, const std::string& drawing) : folder_(folder) {
    mkdir(folder.c_str(), 0755);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") != 0) return;
    mounted_ = true;
    write_file(folder + "/in.dxf", drawing);
    read_only_ = mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  ~ReadOnlyFolder() {
    // MNT_DETACH removes the mount from the folder tree at once, even if something still uses it.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool read_only() const { return read_only_; }

 private:
  std::string folder_;
  // Separate from read_only_, because a failed remount still leaves a mount that has to be
  // removed.
  bool mounted_ = false;
  bool read_only_ = false;
};

TEST(UnwritableLog, WarningAlsoGoesToStandardError) {
  struct Case {
    const char* name;
    bool read_only_folder;  // else travo.log is a link to /dev/full
  };
  const Case cases[] = {{"log a link to /dev/full", false}, {"read-only folder", true}};
  for (const Case& c : cases) {
    TempDir dir, io;
    std::string folder = dir.file("work");
    // Declared after dir and so destroyed before it: the mount is gone before the folder around it
    // is cleaned up.
    std::unique_ptr<ReadOnlyFolder> read_only;
    if (c.read_only_folder) {
      read_only = std::make_unique<ReadOnlyFolder>(folder, kDrawing);
      if (!read_only->read_only()) {
        std::cout << "[  SKIPPED ] " << c.name << ": cannot mount a read-only tmpfs here (needs root)\n";
        // Passes over this case alone; GTEST_SKIP would leave the whole test.
        continue;
      }
    } else {
      ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
      write_file(folder + "/in.dxf", kDrawing);
      ASSERT_EQ(0, symlink("/dev/full", (folder + "/travo.log").c_str()));
    }
    // "../out" puts the outputs beside the work folder, so that the log is the one file the run
    // fails to write.
    ChildRun run({folder, {"in.dxf", "../out"}, "/dev/null", io.file("console"), io.file("errors")});
    EXPECT_EQ(0, run.wait(10'000)) << c.name;
    EXPECT_TRUE(contains(read_file(io.file("console")), std::string("processing.\n") + kLogWarning))
        << c.name << read_file(io.file("console"));
    // The whole error text is compared, so the warning must be there once and nothing else with
    // it.
    EXPECT_EQ(kLogWarning, read_file(io.file("errors"))) << c.name;
    EXPECT_EQ(translate_text(kDrawing).create, without_cr(read_file(dir.file("out.DXF")))) << c.name;
  }
}

}  // namespace
}  // namespace travo::test
