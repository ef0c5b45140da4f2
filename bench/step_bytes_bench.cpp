// Bytes per step: the frames of a walk through all 63 steps, forward and then
// backward, against the greedy encoding computed from the two screens.  The
// ratio of bytes sent to the bound must be at most 1.0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "in_memory_run.h"

namespace cascadix {
namespace {

using testing::RenderedFrame;

// `lead` keys bring the walk to its start; the 63 frames after them are counted.
void walk(benchmark::State& state, int lead, const std::string& key) {
    std::vector<std::string> keys{"x"};  // title -> main screen, step 0
    keys.insert(keys.end(), static_cast<std::size_t>(lead), " ");
    keys.insert(keys.end(), 63, key);
    std::vector<RenderedFrame> frames;
    for (auto _ : state) {
        frames = testing::runInMemory(keys).frames;
        benchmark::DoNotOptimize(frames.data());
    }
    // Frame 0 is the title, frame 1 the main screen's first step: its bound
    // counts the whole main screen.
    double sent = 0, bound = 0, worst = 0;
    std::vector<double> perStep;
    for (std::size_t i = frames.size() - 63; i < frames.size(); ++i) {
        const auto bytes = static_cast<double>(frames[i].bytes.size());
        const auto greedy = static_cast<double>(frames[i].bound);
        sent += bytes;
        bound += greedy;
        perStep.push_back(bytes);
        worst = std::max(worst, greedy > 0 ? bytes / greedy : bytes > 0 ? 1e9 : 0.0);
    }
    std::sort(perStep.begin(), perStep.end());
    state.counters["steps"] = static_cast<double>(perStep.size());
    state.counters["median_bytes"] = perStep[perStep.size() / 2];
    state.counters["mean_bytes"] = sent / static_cast<double>(perStep.size());
    state.counters["mean_bound"] = bound / static_cast<double>(perStep.size());
    state.counters["ratio"] = sent / bound;
    state.counters["worst_ratio"] = worst;
    state.counters["enter_main_bytes"] = static_cast<double>(frames[1].bytes.size());
    state.counters["enter_main_ratio"] =
        static_cast<double>(frames[1].bytes.size()) / static_cast<double>(frames[1].bound);
    if (worst > 1.0) {
        state.SkipWithError("a frame exceeds the greedy bound");
    }
}

// Steps 1 to 62 and on into the next pass.
void BM_StepBytesForward(benchmark::State& state) {
    walk(state, 0, " ");
}
// From step 62 back down to 0 and past it.
void BM_StepBytesBackward(benchmark::State& state) {
    walk(state, 62, "\x08");
}
BENCHMARK(BM_StepBytesForward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBytesBackward)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cascadix
