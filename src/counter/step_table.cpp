// The StepTable, worked out at compile time from the ripple rule: the clock's
// four-sub-step period, each flip-flop toggling on the falling edge before it,
// and each code naming the picture of a signal's next three levels.
#include "counter/step_table.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace cascadix {
namespace {

enum class Level : std::uint8_t { High, Low, Rising, Falling };

// The pair of cells, top over bottom, that shows one level in a picture column.
constexpr std::array<std::uint8_t, 2> columnCells(Level level) {
    switch (level) {
        case Level::High:
            return {196, ' '};
        case Level::Low:
            return {' ', 196};
        case Level::Rising:
            return {218, 217};
        case Level::Falling:
            return {191, 192};
    }
    return {0, 0};
}

// Rows 61 and 62 look two sub-steps past the last one.
constexpr int SampledSteps = StepCount + 2;
using Waveforms = std::array<std::array<Level, SampledSteps>, SignalCount>;

constexpr Waveforms rippleWaveforms() {
    Waveforms levels{};
    constexpr std::array<Level, 4> ClockPeriod{Level::High, Level::Falling, Level::Low,
                                               Level::Rising};
    for (int t = 0; t < SampledSteps; ++t) {
        levels[0][t] = ClockPeriod[t % 4];
    }

    for (int signal = 1; signal < SignalCount; ++signal) {
        bool high = false;  // every flip-flop starts low
        for (int t = 0; t < SampledSteps; ++t) {
            if (levels[signal - 1][t] == Level::Falling) {
                levels[signal][t] = high ? Level::Falling : Level::Rising;
                high = !high;
            } else {
                levels[signal][t] = high ? Level::High : Level::Low;
            }
        }
    }
    return levels;
}

// The code whose picture shows these three levels, or -1 when none does.
constexpr int codeShowing(Level first, Level second, Level third) {
    const std::array<Level, 3> wanted{first, second, third};
    for (int code = 0; code < LevelGlyphCount; ++code) {
        const PictureCells& cells = LevelGlyphCells[code];
        bool matches = true;
        for (std::size_t column = 0; column < 3; ++column) {
            const auto pair = columnCells(wanted[column]);
            matches = matches && cells[0][column] == pair[0] && cells[1][column] == pair[1];
        }
        if (matches) {
            return code;
        }
    }
    return -1;
}

struct ComputedTable {
    StepRows table{};
    bool complete = true;  // every level triple has a picture
};

constexpr ComputedTable computeStepTable() {
    const Waveforms levels = rippleWaveforms();
    ComputedTable result;
    for (int t = 0; t < StepCount; ++t) {
        for (int signal = 0; signal < SignalCount; ++signal) {
            const int code =
                codeShowing(levels[signal][t], levels[signal][t + 1], levels[signal][t + 2]);
            if (code < 0) {
                result.complete = false;
            }
            result.table[t][signal] = static_cast<LevelGlyph>(code < 0 ? 0 : code);
        }
    }
    return result;
}

constexpr ComputedTable Computed = computeStepTable();
static_assert(Computed.complete, "the ripple produces only level sequences that have a picture");

// Every picture is made of whole level columns, and no two are alike.
constexpr bool picturesAreDistinctLevelSequences() {
    constexpr std::array<Level, 4> All{Level::High, Level::Low, Level::Rising, Level::Falling};
    int found = 0;
    for (Level a : All) {
        for (Level b : All) {
            for (Level c : All) {
                if (codeShowing(a, b, c) >= 0) {
                    ++found;
                }
            }
        }
    }
    return found == LevelGlyphCount;
}
static_assert(picturesAreDistinctLevelSequences());

// The readout counts a flip-flop as 1 by the top-left cell: only codes 3, 6
// and 9 may have the high line there.
constexpr bool onlySteadyHighStartsWithHighLine() {
    for (int code = 0; code < LevelGlyphCount; ++code) {
        const bool highLine = LevelGlyphCells[code][0][0] == 196;
        if (highLine != (code == 3 || code == 6 || code == 9)) {
            return false;
        }
    }
    return true;
}
static_assert(onlySteadyHighStartsWithHighLine());

// Codes 0 and 5 span a whole clock period and so belong to the clock alone.
constexpr bool fullPeriodCodesOnlyInClock() {
    for (const auto& row : Computed.table) {
        for (int signal = 1; signal < SignalCount; ++signal) {
            if (row[signal] == 0 || row[signal] == 5) {
                return false;
            }
        }
    }
    return true;
}
static_assert(fullPeriodCodesOnlyInClock());

}  // namespace

constexpr StepRows StepTable = Computed.table;

}  // namespace cascadix
