// Which drawings a batch finds and the output names it gives them.
#include "run/batch_plan.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/translation_harness.h"

namespace travo {
namespace {

using test::TempDir;
using test::write_file;

// Plans batches over a small folder tree that SetUp builds anew for each test that uses the
// fixture, and compares the error text and the output names, which outputs_of lists in plan order.
// The tree mixes letter cases, a file that is no drawing, nested subfolders and an output folder
// with an old result in it. Some names point at nothing on disk, as a plan can be made without
// opening its drawings.
std::vector<std::string> outputs_of(const BatchPlan& plan) {
  std::vector<std::string> outputs;
  for (const BatchDrawing& drawing : plan.drawings) outputs.push_back(drawing.output);
  return outputs;
}

class BatchPlanTest : public testing::Test {
 protected:
  void SetUp() override {
    // Parents come before their subfolders, since mkdir makes one level at a time.
    for (const char* folder : {"/tree", "/tree/sub", "/tree/sub/deeper", "/tree/out"}) {
      mkdir((dir_.path() + folder).c_str(), 0755);
    }
    for (const char* file : {"/tree/b.dxf", "/tree/A.DXF", "/tree/notes.txt", "/tree/sub/c.Dxf",
                             "/tree/sub/deeper/d.dxf", "/tree/out/old.dxf"}) {
      write_file(dir_.path() + file, "  0\nEOF\n");
    }
  }
  std::string path(const std::string& below) const { return dir_.path() + "/" + below; }
  TempDir dir_;
};

TEST_F(BatchPlanTest, FolderGivesItsDrawingsInNameOrder) {
  BatchPlan plan = plan_batch({path("tree")}, path("tree/out"), false, true);
  EXPECT_EQ("", plan.error);
  EXPECT_EQ((std::vector<std::string>{path("tree/out/A.DXF"), path("tree/out/b.dxf")}), outputs_of(plan));
  // SetUp writes 8 bytes to each file: "  0" and "EOF" with three characters each, and two line
  // ends.
  EXPECT_EQ(8u, plan.drawings[0].bytes);
}

TEST_F(BatchPlanTest, RecursiveMirrorsSubfoldersAndLeavesTheOutputFolderOut) {
  BatchPlan plan = plan_batch({path("tree")}, path("tree/out"), true, true);
  EXPECT_EQ("", plan.error);
  // "out/old.dxf" has the right extension but must not appear, as the walk does not enter the
  // output folder.
  EXPECT_EQ((std::vector<std::string>{path("tree/out/A.DXF"), path("tree/out/b.dxf"),
                                      path("tree/out/sub/c.Dxf"), path("tree/out/sub/deeper/d.dxf")}),
            outputs_of(plan));
}

TEST_F(BatchPlanTest, NamedFileKeepsItsNameWhateverItIs) {
  // The extension is tested just for files found in folders, so notes.txt is planned here, and so
  // is a file that does not exist.
  BatchPlan plan = plan_batch({path("tree/notes.txt"), "missing.dxf"}, "out", false, true);
  EXPECT_EQ("", plan.error);
  EXPECT_EQ((std::vector<std::string>{"out/notes.txt", "out/missing.dxf"}), outputs_of(plan));
}

TEST_F(BatchPlanTest, ClashesAndEmptyPlans) {
  struct Case {
    std::vector<std::string> names;
    bool noncompatible;
    std::string error;
  };
  // "plan.dxf" and "plan.DXF" make different CREATE names but share "plan.del", so that pair
  // clashes only when non-compatible files are written. The folder "tree/out" gives its old.dxf
  // here, because the output folder of these cases is another one, "out".
  const Case cases[] = {
      {{"x/plan.dxf", "y/plan.dxf"}, true, "x/plan.dxf and y/plan.dxf both make out/plan.dxf."},
      {{"x/plan.dxf", "y/plan.DXF"}, true, "x/plan.dxf and y/plan.DXF both make out/plan.del."},
      {{"x/plan.dxf", "y/plan.DXF"}, false, ""},
      {{path("tree/out")}, true, ""},
      {{path("tree/sub/deeper")}, true, ""},
      {{}, true, "No drawings to translate."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error, plan_batch(c.names, "out", false, c.noncompatible).error)
        << testing::PrintToString(c.names);
  }
}

}  // namespace
}  // namespace travo
