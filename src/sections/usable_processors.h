// The processors a run may use: those of its affinity mask, fewer where its
// control group's CPU quota allows less.
#ifndef TRAVO_SECTIONS_USABLE_PROCESSORS_H_
#define TRAVO_SECTIONS_USABLE_PROCESSORS_H_

#include <string>
#include <string_view>

namespace travo {

// Processors that a cgroup v2 cpu.max text ("150000 100000": quota and
// period in microseconds) allows, rounded up; 0 for "max" (no quota) or a
// text that holds no quota.
int processors_of_cpu_max(std::string_view cpu_max);

// The same for cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us texts; 0
// for a quota of -1 (none).
int processors_of_cfs_quota(std::string_view quota_us, std::string_view period_us);

// The smallest CPU quota of the control groups of the process, from its own
// group up to the root of each hierarchy, in processors; 0 where no quota
// is set. `proc_cgroup` is the text of /proc/self/cgroup; the groups'
// files are read under `cgroup_root` (normally /sys/fs/cgroup): cgroup v2
// at the root itself, cgroup v1's CPU controller in its folder "cpu" (or
// "cpu,cpuacct").
int cgroup_processor_limit(const std::string& cgroup_root, std::string_view proc_cgroup);

// The processors of the affinity mask of the calling thread, or as many as
// the quota of its control group allows where that is fewer; at least 1.
int usable_processors();

}  // namespace travo

#endif  // TRAVO_SECTIONS_USABLE_PROCESSORS_H_
