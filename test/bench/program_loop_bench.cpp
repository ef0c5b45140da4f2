// The work done for one key press: the real session over the in-memory
// screen, fed keys without a terminal or a renderer, so what is timed is the
// program loop and the drawings alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/session.h"

namespace cascadix {
namespace {

void runKeys(benchmark::State& state, const std::vector<PcKey>& pattern) {
    constexpr long KeysPerRun = 10000;
    for (auto _ : state) {
        Session session;
        session.receiveKey(PcKey::ordinary('x'));  // into the main screen
        for (long i = 0; i < KeysPerRun; ++i) {
            session.receiveKey(pattern[static_cast<std::size_t>(i) % pattern.size()]);
        }
        benchmark::DoNotOptimize(session.screen().cells().data());
    }
    state.SetItemsProcessed(state.iterations() * KeysPerRun);
}

// Mostly steps forward through the count, wrapping with its reset.
void BM_KeyPressForward(benchmark::State& state) {
    runKeys(state, {keys::Space});
}
// Forward and back: every key draws a step.
void BM_KeyPressMixed(benchmark::State& state) {
    runKeys(state, {keys::Space, keys::Space, keys::Backspace});
}
// A rejected key: only a beep.
void BM_KeyPressRejected(benchmark::State& state) {
    runKeys(state, {PcKey::ordinary('q')});
}

BENCHMARK(BM_KeyPressForward);
BENCHMARK(BM_KeyPressMixed);
BENCHMARK(BM_KeyPressRejected);

}  // namespace
}  // namespace cascadix
