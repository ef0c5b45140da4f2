// What a running process costs, read from /proc: CPU time, wake-ups
// (context switches) and private memory.  For the benchmarks and the
// hardening tests.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cascadix::testing {

struct ProcessStats {
    double cpuMilliseconds = 0;  // utime + stime from /proc/PID/stat, in clock ticks
    double runMilliseconds = 0;  // time on a CPU from /proc/PID/schedstat, to the ns
    long voluntarySwitches = 0;  // /proc/PID/status: each one a wake-up after a wait
    long involuntarySwitches = 0;
    long privateKiB = 0;  // Private_Clean + Private_Dirty of /proc/PID/smaps_rollup
    long pssKiB = 0;
    long rssKiB = 0;
};

// Zeroes when the process is gone.
ProcessStats readProcessStats(pid_t pid);

double median(std::vector<double> values);

}  // namespace cascadix::testing
