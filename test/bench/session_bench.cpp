// The program on a pseudo-terminal: how long a lone ESC takes to arrive as
// Esc (against an ordinary key), and the CPU the real program uses while it
// sits idle for 10 s.  Each reports the median of its samples.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/process_stats.h"
#include "support/pty_session.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;
using Clock = std::chrono::steady_clock;

// Milliseconds from sending `key` to the driver showing it, per sample.
void keyLatency(benchmark::State& state, const std::string& key) {
    PtySession session(TERMINAL_DRIVER, {"113"});  // ends on 'q'
    if (!session.waitFor([](const EmulatedTerminal& s) { return driverShowsCount(s, 0); })) {
        state.SkipWithError("driver did not start");
        return;
    }
    std::vector<double> samples;
    int count = 0;
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i) {
            const auto start = Clock::now();
            session.send(key);
            ++count;
            if (!session.waitFor(
                    [&](const EmulatedTerminal& s) { return driverShowsCount(s, count); })) {
                state.SkipWithError("key did not arrive");
                return;
            }
            samples.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    state.counters["median_ms"] = median(samples);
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
BENCHMARK(BM_EscLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdinaryKeyLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleCpuFor10s(benchmark::State& state) {
    std::vector<double> samples;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            PtySession session(CASCADIX_PROGRAM);
            session.waitForBytes(0, 1);
            session.pump(std::chrono::milliseconds(500));  // settled
            const double before = readProcessStats(session.pid()).cpuMilliseconds;
            const auto end = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < end) {
                session.pump(std::chrono::duration_cast<Timeout>(end - Clock::now()) + Timeout(1));
            }
            const double after = readProcessStats(session.pid()).cpuMilliseconds;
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
