// The work done for one key press: the real program loop over the in-memory
// screen, fed keys without a terminal, so what is timed is the loop and the
// drawings alone.
#include <benchmark/benchmark.h>

#include "key_source.h"
#include "program_loop.h"

namespace cascadix {
namespace {

// Feeds `count` keys from a repeating pattern, then ends the session.
class RepeatingKeys : public KeySource {
public:
    RepeatingKeys(std::vector<std::string> pattern, long count)
        : pattern_(std::move(pattern)), left_(count) {}
    void waitForKeys(TextScreen& screen) override {
        if (left_-- == 0) throw SessionEnded{0};
        screen.pushKey(pattern_[next_++ % pattern_.size()]);
    }

private:
    std::vector<std::string> pattern_;
    long left_;
    std::size_t next_ = 0;
};

void runKeys(benchmark::State& state, const std::vector<std::string>& pattern) {
    constexpr long KeysPerRun = 10000;
    for (auto _ : state) {
        TextScreen screen;
        RepeatingKeys keys(pattern, KeysPerRun);
        ProgramLoop loop(screen, keys);
        try {
            loop.run();
        } catch (const SessionEnded&) {
        }
        benchmark::DoNotOptimize(screen.cells().data());
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

// Mostly steps forward through the count, wrapping with its reset.
void BM_KeyPressForward(benchmark::State& state) { runKeys(state, {" "}); }
// Forward and back: every key draws a step.
void BM_KeyPressMixed(benchmark::State& state) { runKeys(state, {" ", " ", "\x08"}); }
// A rejected key: only a beep.
void BM_KeyPressRejected(benchmark::State& state) { runKeys(state, {"q"}); }

BENCHMARK(BM_KeyPressForward);
BENCHMARK(BM_KeyPressMixed);
BENCHMARK(BM_KeyPressRejected);

}  // namespace
}  // namespace cascadix

BENCHMARK_MAIN();
