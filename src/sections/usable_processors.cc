// Counting the processors a run may use from its affinity mask and the CPU
// quota of its control group.
#include "sections/usable_processors.h"

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace travo {
namespace {

// The whole text of a small file; empty when it cannot be read.
std::string read_small_file(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return text;
  char block[512];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0 && text.size() < 4096) text.append(block, n);
  std::fclose(file);
  return text;
}

// The decimal integer at the start of `text` (blanks before it skipped);
// false when there is none.
bool leading_integer(std::string_view text, long long* value) {
  std::string copy(text.substr(0, 32));
  const char* start = copy.c_str();
  char* end = nullptr;
  *value = std::strtoll(start, &end, 10);
  return end != start;
}

// Processors for `quota` microseconds of CPU time in each `period`, rounded
// up; 0 when either is not positive.
int processors_for(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;
  long long processors = (quota + period - 1) / period;
  return static_cast<int>(std::min<long long>(processors, 1 << 20));
}

// The smaller of two limits, 0 standing for none.
int tighter(int a, int b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

// The limit that `limit_at` gives for the folder `group` under `root` and
// for each folder above it up to `root`.
template <typename LimitAt>
int limit_along(const std::string& root, std::string group, LimitAt limit_at) {
  int limit = 0;
  for (;;) {
    limit = tighter(limit, limit_at(root + group));
    if (group.empty() || group == "/") return limit;
    std::size_t slash = group.find_last_of('/');
    group.resize(slash == std::string::npos ? 0 : slash);
  }
}

int cgroup_v2_limit(const std::string& folder) {
  return processors_of_cpu_max(read_small_file(folder + "/cpu.max"));
}

int cgroup_v1_limit(const std::string& folder) {
  return processors_of_cfs_quota(read_small_file(folder + "/cpu.cfs_quota_us"),
                                 read_small_file(folder + "/cpu.cfs_period_us"));
}

// True when the comma-separated controller list names "cpu".
bool names_cpu_controller(std::string_view controllers) {
  for (;;) {
    std::size_t comma = controllers.find(',');
    if (controllers.substr(0, comma) == "cpu") return true;
    if (comma == std::string_view::npos) return false;
    controllers.remove_prefix(comma + 1);
  }
}

// The limit of one line of /proc/self/cgroup ("0::/path" for cgroup v2,
// "4:cpu,cpuacct:/path" for v1).
int line_limit(const std::string& cgroup_root, std::string_view line) {
  std::size_t first = line.find(':');
  std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
  if (second == std::string_view::npos) return 0;
  std::string_view controllers = line.substr(first + 1, second - first - 1);
  std::string group(line.substr(second + 1));
  if (controllers.empty()) return limit_along(cgroup_root, group, cgroup_v2_limit);
  if (!names_cpu_controller(controllers)) return 0;
  int limit = 0;
  for (const char* folder : {"/cpu", "/cpu,cpuacct", "/cpuacct,cpu"}) {
    limit = tighter(limit, limit_along(cgroup_root + folder, group, cgroup_v1_limit));
  }
  return limit;
}

int affinity_processors() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) return CPU_COUNT(&mask);
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int processors_of_cpu_max(std::string_view cpu_max) {
  long long quota, period;
  std::size_t blank = cpu_max.find(' ');
  if (blank == std::string_view::npos || !leading_integer(cpu_max, &quota) ||
      !leading_integer(cpu_max.substr(blank + 1), &period)) {
    return 0;
  }
  return processors_for(quota, period);
}

int processors_of_cfs_quota(std::string_view quota_us, std::string_view period_us) {
  long long quota, period;
  if (!leading_integer(quota_us, &quota) || !leading_integer(period_us, &period)) return 0;
  return processors_for(quota, period);
}

int cgroup_processor_limit(const std::string& cgroup_root, std::string_view proc_cgroup) {
  int limit = 0;
  while (!proc_cgroup.empty()) {
    std::size_t end = proc_cgroup.find('\n');
    limit = tighter(limit, line_limit(cgroup_root, proc_cgroup.substr(0, end)));
    if (end == std::string_view::npos) break;
    proc_cgroup.remove_prefix(end + 1);
  }
  return limit;
}

int usable_processors() {
  int processors = tighter(affinity_processors(),
                           cgroup_processor_limit("/sys/fs/cgroup", read_small_file("/proc/self/cgroup")));
  return std::max(processors, 1);
}

}  // namespace travo
