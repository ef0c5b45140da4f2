// Key decoder throughput over a mix of what terminals send: letters, arrows
// in both forms, Backspace, function keys, Alt keys, UTF-8.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal/key_decoder.h"

namespace cascadix {
namespace {

void BM_DecodeKeyMix(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 64; ++i) {
        input += "abc \x1b[C\x1bOD\x7f\r\x1b[15~\x1bOP\x1bx\xc3\xa9\xe2\x94\x90\x1b[1;5C";
    }
    KeyDecoder decoder;
    std::size_t keys = 0;
    for (auto _ : state) {
        decoder.feed(input);
        keys = decoder.takeKeys().size();
        benchmark::DoNotOptimize(keys);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * keys));
}
BENCHMARK(BM_DecodeKeyMix);

}  // namespace
}  // namespace cascadix
