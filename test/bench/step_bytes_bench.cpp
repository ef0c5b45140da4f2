// Bytes per step: the frames of a walk through all 63 steps, forward and then
// backward, against the greedy encoding computed from the two screens (the
// ratio must be at most 1.0), and against the fewest bytes possible, found by
// brute force (at most 1.05 over the walk).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/byte_optimum.h"
#include "support/in_memory_run.h"
#include "support/key_bytes.h"

namespace cascadix {
namespace {

using testing::RenderedFrame;

// `lead` keys bring the walk to its start; the 63 frames after them are counted.
void walk(benchmark::State& state, int lead, PcKey key) {
    testing::Keys keys{testing::pc::AnyKey};  // title -> main screen, step 0
    keys.insert(keys.end(), static_cast<std::size_t>(lead), testing::pc::Space);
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
    walk(state, 0, testing::pc::Space);
}
// From step 62 back down to 0 and past it.
void BM_StepBytesBackward(benchmark::State& state) {
    walk(state, 62, testing::pc::Backspace);
}
// The title, the main screen's build and the walk of 126 steps (63 forward
// from step 0, then 63 back), each against the optimum.  The optimum is
// searched once, over the whole run: the pen and cursor carry over.
void BM_StepBytesAgainstOptimum(benchmark::State& state) {
    testing::Keys keys{testing::pc::AnyKey};
    keys.insert(keys.end(), 63, testing::pc::Space);
    keys.insert(keys.end(), 63, testing::pc::Backspace);
    std::vector<RenderedFrame> frames;
    for (auto _ : state) {
        frames = testing::runInMemory(keys).frames;
        benchmark::DoNotOptimize(frames.data());
    }
    testing::ByteOptimum optimum;
    testing::ByteOptimum optimumErasing({.eraseInRow = true});
    std::vector<double> atFrame;  // the optimum's total after each frame
    std::vector<double> erasingAtFrame;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const TextScreen& screen = frames[i].screen;
        const bool newPicture = i == 0 || screen.clearCount() != frames[i - 1].screen.clearCount();
        const long beeps = screen.beepCount() - (i == 0 ? 0 : frames[i - 1].screen.beepCount());
        optimum.addFrame(screen, newPicture, static_cast<int>(beeps));
        optimumErasing.addFrame(screen, newPicture, static_cast<int>(beeps));
        atFrame.push_back(static_cast<double>(optimum.total()));
        erasingAtFrame.push_back(static_cast<double>(optimumErasing.total()));
    }
    double walk = 0, largest = 0;
    for (std::size_t i = 2; i < frames.size(); ++i) {
        walk += static_cast<double>(frames[i].bytes.size());
        largest = std::max(largest, static_cast<double>(frames[i].bytes.size()));
    }
    const auto title = static_cast<double>(frames[0].bytes.size());
    const auto build = static_cast<double>(frames[1].bytes.size());
    const double walkOptimum = atFrame.back() - atFrame[1];
    state.counters["steps"] = static_cast<double>(frames.size() - 2);
    state.counters["title_bytes"] = title;
    state.counters["title_optimum"] = atFrame[0];
    state.counters["build_bytes"] = build;
    state.counters["build_optimum"] = atFrame[1] - atFrame[0];
    state.counters["walk_bytes"] = walk;
    state.counters["walk_optimum"] = walkOptimum;
    state.counters["walk_ratio"] = walk / walkOptimum;
    state.counters["walk_optimum_with_el_ech"] = erasingAtFrame.back() - erasingAtFrame[1];
    state.counters["largest_step"] = largest;
    if (walk > 1.05 * walkOptimum) {
        state.SkipWithError("the walk sends more than 1.05 times the fewest bytes");
    }
}

BENCHMARK(BM_StepBytesForward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBytesBackward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepBytesAgainstOptimum)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace cascadix
