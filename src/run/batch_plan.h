// The drawings of a batch run: which files the names on the command line
// stand for, and the output name each is given under the output folder.
#ifndef TRAVO_RUN_BATCH_PLAN_H_
#define TRAVO_RUN_BATCH_PLAN_H_

#include <cstdint>
#include <string>
#include <vector>

namespace travo {

struct BatchDrawing {
  std::string input;   // as found: a name given, or a folder's name and the path below it
  std::string output;  // the CREATE name: the output folder and the input's name (and path below its folder)
  std::uint64_t bytes = 0;  // the input's size; 0 when it cannot be looked at
};

struct BatchPlan {
  std::vector<BatchDrawing> drawings;
  // Empty, or why the batch cannot start, as the user sees it after
  // "ERROR - ".
  std::string error;
};

// A name that names a folder stands for each regular file in it whose
// name ends in ".dxf" (any letter case), in the order of their names, and
// with `recursive` for those of its subfolders too (the output folder
// itself left out), their paths mirrored under `out_dir`; any other name
// stands for itself. Two drawings whose CREATE names, or whose
// non-compatible names when `noncompatible` is set, are one name make the
// plan fail: "a.dxf and b/a.dxf both make OUT/a.dxf.".
BatchPlan plan_batch(const std::vector<std::string>& names, const std::string& out_dir, bool recursive,
                     bool noncompatible);

}  // namespace travo

#endif  // TRAVO_RUN_BATCH_PLAN_H_
