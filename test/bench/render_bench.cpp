// Frame rendering cost and size: one changed cell, and a typical step of the
// main screen, about 40 cells over 6 rows (waveform pictures, readout, count).
#include <benchmark/benchmark.h>

#include "screen/text_screen.h"
#include "terminal/renderer.h"

namespace cascadix {
namespace {

constexpr TerminalSize Fits{80, 25};

// A screen full of box drawing, as the main screen is.
void background(TextScreen& s) {
    s.setAttribute(Normal);
    s.clearScreen();
    for (int r = 1; r <= 24; ++r) {
        s.setPosition(r, 1, false);
        s.writeText(r % 2 ? "│ ┌──┐ ┌──┐ └──┘ │ ═══ ║ ╔═╗ ╚═╝ ╟─╢ │ 0101 │ ┌──┐ ┌──┐ └──┘ │ ═══ ║ "
                            "╔═╗ ╚═╝ ╟─╢ │"
                          : "──────────────────────────────────────────────────────────────────────"
                            "─────────");
    }
}

// What one step changes on six rows: the waveform pictures (two rows of three
// cells at five sites), the readout and the clock count; `second` chooses the
// other state.
void step(TextScreen& s, bool second) {
    const char* high = second ? "█  " : "▄▄█";
    const char* low = second ? "▄ █" : "█▄ ";
    for (int site = 0; site < 5; ++site) {
        const int row = site == 0 ? 17 : 13;
        const int column = site == 0 ? 9 : 23 + 14 * (site - 1);
        s.setPosition(row, column, false);
        s.writeText(high);
        s.setPosition(row + 1, column, false);
        s.writeText(low);
    }
    s.setPosition(12, 2, false);
    s.writeText(second ? "1011" : "0100");
    s.setPosition(14, 2, false);
    s.writeText(second ? "11" : "4 ");
    s.setPosition(15, 10, false);
    s.writeNumber(second ? 11 : 4);
}

std::size_t changedCells(const TextScreen& a, const TextScreen& b) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.cells().size(); ++i) {
        n += a.cells()[i] != b.cells()[i];
    }
    return n;
}

void runAlternating(benchmark::State& state, TextScreen& a, TextScreen& b) {
    Renderer renderer;
    std::string out;
    renderer.render(a, 0, Fits, out);
    bool second = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        second = !second;
        out.clear();
        renderer.render(second ? b : a, 0, Fits, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
    state.counters["cells_changed"] = static_cast<double>(changedCells(a, b));
}

void BM_RenderOneCell(benchmark::State& state) {
    TextScreen a, b;
    background(a);
    background(b);
    b.setPosition(15, 11, false);
    b.writeText("7");
    runAlternating(state, a, b);
}
BENCHMARK(BM_RenderOneCell);

void BM_RenderTypicalStep(benchmark::State& state) {
    TextScreen a, b;
    background(a);
    background(b);
    step(a, false);
    step(b, true);
    runAlternating(state, a, b);
}
BENCHMARK(BM_RenderTypicalStep);

void BM_RenderFullRepaint(benchmark::State& state) {
    TextScreen a;
    background(a);
    Renderer renderer;
    std::string out;
    for (auto _ : state) {
        renderer.invalidate();
        out.clear();
        renderer.render(a, 0, Fits, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderFullRepaint);

}  // namespace
}  // namespace cascadix
