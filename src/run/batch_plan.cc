// Finding the drawings of a batch and naming their outputs.
#include "run/batch_plan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "run/file_names.h"

namespace travo {
namespace {

namespace fs = std::filesystem;

// Turns the names given into pairs of input and output, then checks that no two drawings would
// write the same file. plan_batch hands a folder to add_folder, which searches it, sorts what it
// found and mirrors the paths under the output folder; other names are taken as they stand. The
// clash check needs the full list, so it runs last, and only if the list is not empty.
bool has_dxf_extension(const fs::path& path) {
  std::string name = path.filename().string();
  if (name.size() < 4) return false;
  std::string tail = upper_case(std::string_view(name).substr(name.size() - 4));
  return tail == ".DXF";
}

std::uint64_t size_of(const fs::path& path) {
  std::error_code error;
  std::uintmax_t size = fs::file_size(path, error);
  // On failure file_size gives the largest number there is, which would spoil a sum of sizes.
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// The drawings of `folder`, with their paths below it.
void add_folder(const fs::path& folder, const fs::path& out_dir, bool recursive,
                std::vector<BatchDrawing>& drawings) {
  std::error_code error;
  std::vector<fs::path> found;
  auto take = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file(error) && has_dxf_extension(entry.path())) found.push_back(entry.path());
  };
  if (recursive) {
    fs::recursive_directory_iterator walk(folder, error), end;
    for (; !error && walk != end; walk.increment(error)) {
      // equivalent compares the folders themselves and not their spelling. Without this step, the
      // results of an earlier run would be taken as drawings.
      if (walk->is_directory(error) && fs::equivalent(walk->path(), out_dir, error)) {
        walk.disable_recursion_pending();
        continue;
      }
      take(*walk);
    }
  } else {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) take(entry);
  }
  // Directories are read in no set order; sorting makes the plan repeatable.
  std::sort(found.begin(), found.end());
  for (const fs::path& path : found) {
    // With folder "tree" and output folder "out", "tree/sub/c.dxf" becomes "sub/c.dxf" here and
    // "out/sub/c.dxf" below.
    fs::path below = path.lexically_relative(folder);
    drawings.push_back({path.string(), (out_dir / below).string(), size_of(path)});
  }
}

// The first two drawings that would write one file, as the error says it.
std::string clash_of(const std::vector<BatchDrawing>& drawings, bool noncompatible) {
  std::map<std::string, const BatchDrawing*> makers;
  for (const BatchDrawing& drawing : drawings) {
    // Normalised, "out/./a.dxf" and "out/a.dxf" are one key. The change is to the text alone and
    // follows no links.
    std::string made[2] = {fs::path(drawing.output).lexically_normal().string(),
                           noncompatible_name_for(fs::path(drawing.output).lexically_normal().string())};
    for (int i = 0; i < (noncompatible ? 2 : 1); ++i) {
      // emplace keeps an entry already there, so `at` leads to the earlier drawing. Both kinds of
      // name share the map and can clash with each other.
      auto [at, inserted] = makers.emplace(made[i], &drawing);
      if (!inserted) return at->second->input + " and " + drawing.input + " both make " + made[i] + ".";
    }
  }
  return {};
}

}  // namespace

BatchPlan plan_batch(const std::vector<std::string>& names, const std::string& out_dir, bool recursive,
                     bool noncompatible) {
  BatchPlan plan;
  std::error_code error;
  for (const std::string& name : names) {
    if (fs::is_directory(name, error)) {
      add_folder(name, out_dir, recursive, plan.drawings);
    } else {
      fs::path path(name);
      plan.drawings.push_back({name, (fs::path(out_dir) / path.filename()).string(), size_of(path)});
    }
  }
  if (plan.drawings.empty()) plan.error = "No drawings to translate.";
  if (plan.error.empty()) plan.error = clash_of(plan.drawings, noncompatible);
  return plan;
}

}  // namespace travo
