// Parsing /proc/PID/stat, schedstat, status and smaps_rollup.
#include "support/process_stats.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace cascadix::testing {
namespace {

// Takes one snapshot of what a process costs from text files under /proc. readProcessStats reads
// stat and schedstat as streams, and loads status and smaps_rollup whole with slurp so that field
// can look numbers up by name. An unreadable stat ends it at once with everything zero; a later
// file that cannot be read only leaves its own numbers at zero. median works on its own copy of
// the values.
std::string path(pid_t pid, const char* file) {
    return "/proc/" + std::to_string(pid) + "/" + file;
}

// The number after "name:" in a "name: value" file.
long field(const std::string& text, const std::string& name) {
    // The newline and the colon pin the whole name: "Pss" must not match in "SwapPss:", nor
    // "voluntary_ctxt_switches" in "nonvoluntary_ctxt_switches:".
    const auto at = text.find("\n" + name + ":");
    if (at == std::string::npos) {
        return 0;
    }
    return std::strtol(text.c_str() + at + name.size() + 2, nullptr, 10);
}

std::string slurp(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    // The newline in front lets field() find a name on the first line too.
    text << "\n" << in.rdbuf();
    return text.str();
}

}  // namespace

ProcessStats readProcessStats(pid_t pid) {
    ProcessStats s;
    {
        std::ifstream stat(path(pid, "stat"));
        std::string line;
        std::getline(stat, line);
        // The command name may itself hold blanks and parentheses, so only the last ')' ends it.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            return s;
        }
        std::istringstream fields(line.substr(close + 2));
        std::string value;
        double ticks = 0;
        // Fields from 3 (state); utime is 14, stime 15.
        for (int i = 3; i <= 15 && fields >> value; ++i) {
            if (i == 14 || i == 15) {
                ticks += std::stod(value);
            }
        }
        s.cpuMilliseconds = ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    {
        std::ifstream schedstat(path(pid, "schedstat"));
        double ns = 0;
        if (schedstat >> ns) {
            s.runMilliseconds = ns / 1e6;
        }
    }
    const std::string status = slurp(path(pid, "status"));
    s.voluntarySwitches = field(status, "voluntary_ctxt_switches");
    s.involuntarySwitches = field(status, "nonvoluntary_ctxt_switches");
    const std::string smaps = slurp(path(pid, "smaps_rollup"));
    s.privateKiB = field(smaps, "Private_Clean") + field(smaps, "Private_Dirty");
    s.pssKiB = field(smaps, "Pss");
    s.rssKiB = field(smaps, "Rss");
    return s;
}

double median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    // Sorted 1 2 3 4 has mid 2 and gives (2 + 3) / 2 = 2.5.
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

}  // namespace cascadix::testing
