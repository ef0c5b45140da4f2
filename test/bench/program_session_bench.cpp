// The real program on pseudo-terminals, against the targets: key to last byte
// of the new frame, a burst of 1000 keys, start-up to the complete title
// screen, CPU and wake-ups while idle, and private memory per instance with a
// hundred instances on their main screens.  The in-memory program loop,
// rendered as the terminal renders it, says how many bytes to expect; the
// rule model says which screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/in_memory_run.h"
#include "support/key_bytes.h"
#include "support/process_stats.h"
#include "support/pty_session.h"
#include "support/rule_model.h"
#include "support/screen_match.h"

namespace cascadix {
namespace {

using namespace testing;
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using namespace key;

// Frame sizes of the model run on `keys`, one key per frame, the title first.
std::vector<std::size_t> frameSizes(const std::vector<KeyBytes>& keys) {
    std::vector<std::size_t> sizes;
    for (const RenderedFrame& f : runInMemory(codes(keys)).frames) {
        sizes.push_back(f.bytes.size());
    }
    return sizes;
}

TextScreen modelOf(const std::vector<KeyBytes>& keys) {
    return ruleModelAfter(codes(keys));
}

bool showsModel(PtySession& session, const TextScreen& model, Timeout timeout = DefaultTimeout) {
    return awaitModel(session, model, timeout).empty();
}

void BM_KeyToFrameLatency(benchmark::State& state) {
    constexpr int Keys = 200;
    std::vector<KeyBytes> keys{Space};  // into the main screen
    for (int i = 0; i < Keys; ++i) {
        keys.push_back(i % 5 == 4 ? BackspaceAsDel : Space);
    }
    const std::vector<std::size_t> sizes = frameSizes(keys);
    std::vector<double> samples;
    for (auto _ : state) {
        PtySession session(CASCADIX_PROGRAM);
        std::size_t expected = sizes[0];
        if (!session.waitForBytes(0, expected)) {
            return state.SkipWithError("no title screen");
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // idle in poll again
            const auto start = Clock::now();
            session.send(keys[i].sent);
            if (!session.waitForBytes(expected, sizes[i + 1])) {
                return state.SkipWithError("frame did not arrive");
            }
            if (i > 0) {
                samples.push_back(millisecondsSince(start));
            }
            expected += sizes[i + 1];
        }
        session.pump(std::chrono::milliseconds(20));
        if (session.bytesReceived() != expected) {
            return state.SkipWithError("more bytes than the model");
        }
        if (!showsModel(session, modelOf(keys))) {
            return state.SkipWithError("wrong screen");
        }
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = median(samples);
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
    state.counters["max_ms"] = samples.back();
}
BENCHMARK(BM_KeyToFrameLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_Burst1000Keys(benchmark::State& state) {
    std::vector<double> samples;
    unsigned seed = 1;
    for (auto _ : state) {
        const std::vector<KeyBytes> burst = keyMix(1000, seed++);
        std::vector<KeyBytes> all{Space};
        all.insert(all.end(), burst.begin(), burst.end());
        const TextScreen model = modelOf(all);
        std::string bytes;
        for (const KeyBytes& k : burst) {
            bytes += k.sent;
        }

        PtySession session(CASCADIX_PROGRAM);
        // Keys typed before the program has the terminal are dropped: the
        // title screen first.
        if (!showsModel(session, modelOf({}))) {
            return state.SkipWithError("no title screen");
        }
        session.send(Space.sent);
        if (!showsModel(session, modelOf({Space}))) {
            return state.SkipWithError("no main screen");
        }
        const auto start = Clock::now();
        session.send(bytes);
        if (!showsModel(session, model)) {
            return state.SkipWithError("wrong final screen");
        }
        samples.push_back(millisecondsSince(start));
    }
    state.counters["median_ms"] = median(samples);
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
}
BENCHMARK(BM_Burst1000Keys)->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_StartUpToTitle(benchmark::State& state) {
    const std::size_t titleBytes = frameSizes({})[0];
    const TextScreen title = modelOf({});
    std::vector<double> samples, fromSpawn;
    for (auto _ : state) {
        // The session returns once the job shell has forked the program and
        // lets it exec: that is the program's start.  Before it come the
        // harness's own two forks.
        const auto spawn = Clock::now();
        PtySession session(CASCADIX_PROGRAM);
        const auto start = Clock::now();
        if (!session.waitForBytes(0, titleBytes)) {
            return state.SkipWithError("no title screen");
        }
        samples.push_back(millisecondsSince(start));
        fromSpawn.push_back(millisecondsSince(spawn));
        if (!firstDifference(session.screen(), title).empty()) {
            return state.SkipWithError("wrong title screen");
        }
    }
    state.counters["median_ms"] = median(samples);
    state.counters["max_ms"] = *std::max_element(samples.begin(), samples.end());
    state.counters["median_from_spawn_ms"] = median(fromSpawn);
}
BENCHMARK(BM_StartUpToTitle)->Iterations(25)->Unit(benchmark::kMillisecond);

// `count` instances, each on its main screen after a few steps, then 10 s of
// idling without a byte either way.
void idleInstances(benchmark::State& state, int count) {
    const std::vector<KeyBytes> keys{Space, Space, Space, Right, BackspaceAsDel};
    const TextScreen model = modelOf(keys);
    const std::size_t titleBytes = frameSizes({})[0];
    for (auto _ : state) {
        std::vector<std::unique_ptr<PtySession>> sessions;
        sessions.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            sessions.push_back(std::make_unique<PtySession>(CASCADIX_PROGRAM));
        }
        // Keys typed before the program has set raw mode would meet the line
        // editing of the terminal: wait for each title screen first.
        for (auto& s : sessions) {
            if (!s->waitForBytes(0, titleBytes, std::chrono::seconds(20))) {
                return state.SkipWithError("an instance did not show its title");
            }
            for (const KeyBytes& k : keys) {
                s->send(k.sent);
            }
        }
        for (auto& s : sessions) {
            if (!showsModel(*s, model, std::chrono::seconds(20))) {
                return state.SkipWithError("an instance did not reach its main screen");
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<std::size_t> shown;
        shown.reserve(sessions.size());
        for (auto& s : sessions) {
            s->pump(std::chrono::milliseconds(0));
            shown.push_back(s->bytesReceived());
        }
        std::vector<ProcessStats> before;
        before.reserve(sessions.size());
        for (auto& s : sessions) {
            before.push_back(readProcessStats(s->pid()));
        }
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::vector<double> cpu, run, wakeUps, privateKiB;
        double totalPrivate = 0, totalPss = 0, totalRss = 0, totalRun = 0, totalWakeUps = 0;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            const ProcessStats after = readProcessStats(sessions[i]->pid());
            cpu.push_back(after.cpuMilliseconds - before[i].cpuMilliseconds);
            run.push_back(after.runMilliseconds - before[i].runMilliseconds);
            wakeUps.push_back(
                static_cast<double>(after.voluntarySwitches + after.involuntarySwitches -
                                    before[i].voluntarySwitches - before[i].involuntarySwitches));
            privateKiB.push_back(static_cast<double>(after.privateKiB));
            totalPrivate += static_cast<double>(after.privateKiB);
            totalPss += static_cast<double>(after.pssKiB);
            totalRss += static_cast<double>(after.rssKiB);
            totalRun += run.back();
            totalWakeUps += wakeUps.back();
        }
        std::size_t written = 0;
        for (std::size_t i = 0; i < sessions.size(); ++i) {
            sessions[i]->pump(std::chrono::milliseconds(1));
            written += sessions[i]->bytesReceived() - shown[i];
        }
        state.counters["median_cpu_ms"] = median(cpu);
        state.counters["median_run_ms"] = median(run);
        state.counters["median_wakeups"] = median(wakeUps);
        state.counters["median_private_KiB"] = median(privateKiB);
        state.counters["max_private_KiB"] = *std::max_element(privateKiB.begin(), privateKiB.end());
        state.counters["total_run_ms"] = totalRun;
        state.counters["total_wakeups"] = totalWakeUps;
        state.counters["total_private_KiB"] = totalPrivate;
        state.counters["total_pss_KiB"] = totalPss;
        state.counters["total_rss_KiB"] = totalRss;
        state.counters["bytes_written_idle"] = static_cast<double>(written);
    }
}

void BM_Idle10s(benchmark::State& state) {
    idleInstances(state, 5);
}
void BM_HundredInstancesIdle10s(benchmark::State& state) {
    idleInstances(state, 100);
}
BENCHMARK(BM_Idle10s)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HundredInstancesIdle10s)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace cascadix
