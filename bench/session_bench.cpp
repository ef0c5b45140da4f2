// The program on a pseudo-terminal: how long a lone ESC takes to arrive as
// Esc (against an ordinary key), and the CPU the real program uses while it
// sits idle for 10 s.  Each reports the median of its samples.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"

namespace cascadix {
namespace {

using namespace testing;
using Clock = std::chrono::steady_clock;

// Takes its own copy, so sorting leaves the caller's samples in order. An even count averages the
// two middle values: 1, 2, 3, 10 gives 2.5. No samples give 0.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The space after the number keeps "keys 1" from matching "keys 12"; the one added to the row lets
// a count at its very end match too.
bool showsCount(const EmulatedTerminal& s, int count) {
    return (s.rowText(25) + " ").find("keys " + std::to_string(count) + " ") != std::string::npos;
}

// Milliseconds from sending `key` to the driver showing it, per sample.
void keyLatency(benchmark::State& state, const std::string& key) {
    PtySession session(CONSOLE_DRIVER, {"113"});  // ends on 'q'
    if (!session.waitFor([](const EmulatedTerminal& s) { return showsCount(s, 0); })) {
        state.SkipWithError("driver did not start");
        return;
    }
    std::vector<double> samples;
    // Runs on across all samples and is never reset, because the driver is one process and the
    // text waited for holds its running total.
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const auto start = Clock::now();
            session.send(key);
            ++count;
            if (!session.waitFor([&](const EmulatedTerminal& s) { return showsCount(s, count); })) {
                state.SkipWithError("key did not arrive");
                return;
            }
            samples.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            // Comes after the sample is stored, so the pause between keys is not part of any
            // latency.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    state.counters["median_ms"] = median(samples);
    // Needs at least one sample: a finished pass leaves 40, and a failed wait returns before this.
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
    session.send("q");
    session.waitExit();
}

void BM_EscLatency(benchmark::State& state) {
    keyLatency(state, "\x1b");
}
void BM_OrdinaryKeyLatency(benchmark::State& state) {
    keyLatency(state, "x");
}
// One iteration already takes 40 samples. The time the library reports covers the pauses as well,
// so the counters carry the latency.
BENCHMARK(BM_EscLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryKeyLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

// utime + stime of a process, in milliseconds.
double cpuMilliseconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The process name in parentheses may itself hold spaces or ')', so the split starts after the
    // last ')'. Skipping ") " makes the first word read field 3, which is where the loop starts
    // counting.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    // At 100 ticks per second, 7 ticks give 70 ms, and differences under 10 ms cannot be seen.
    return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void BM_IdleCpuFor10s(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            PtySession session(CASCADIX_PROGRAM);
            session.waitForBytes(0, 1);
            session.pump(std::chrono::milliseconds(500));  // settled
            const double before = cpuMilliseconds(session.pid());
            const auto end = Clock::now() + std::chrono::seconds(10);
            // Pumps again if a call returns early. The cast drops fractions, so the extra tick
            // keeps the last wait from being zero and spinning.
            while (Clock::now() < end)
                session.pump(std::chrono::duration_cast<Timeout>(end - Clock::now()) + Timeout(1));
            // Read before ESC is sent, so the cost of shutting down stays out and the process
            // still exists.
            const double after = cpuMilliseconds(session.pid());
            samples.push_back(after - before);
            session.send("\x1b");
            session.waitExit();
        }
    }
    state.counters["median_cpu_ms"] = median(samples);
}
BENCHMARK(BM_IdleCpuFor10s)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cascadix
