// The StepTable, worked out at compile time from the ripple waveforms: each
// code names the picture of a signal's level in a step and the two after it.
#include "counter/step_table.h"

#include <array>
#include <cstddef>

namespace cascadix {
namespace {

// The code whose picture shows these three levels, or -1 when none does.
constexpr int codeShowing(const LevelRun& levels) {
    for (int code = 0; code < LevelGlyphCount; ++code) {
        if (LevelGlyphLevels[static_cast<std::size_t>(code)] == levels) {
            return code;
        }
    }
    return -1;
}

struct ComputedTable {
    StepRows table{};
    bool complete = true;  // every level run has a picture
};

constexpr ComputedTable computeStepTable() {
    ComputedTable result;
    for (int t = 0; t < StepCount; ++t) {
        for (const Signal signal : Signals) {
            const int code =
                codeShowing({levelAt(signal, t), levelAt(signal, t + 1), levelAt(signal, t + 2)});
            if (code < 0) {
                result.complete = false;
            }
            result.table[static_cast<std::size_t>(t)][static_cast<std::size_t>(signal)] =
                static_cast<LevelGlyph>(code < 0 ? 0 : code);
        }
    }
    return result;
}

constexpr ComputedTable Computed = computeStepTable();
static_assert(Computed.complete, "the ripple produces only level runs that have a picture");

// No two pictures show the same levels.
constexpr bool picturesAreDistinct() {
    for (int code = 0; code < LevelGlyphCount; ++code) {
        if (codeShowing(LevelGlyphLevels[static_cast<std::size_t>(code)]) != code) {
            return false;
        }
    }
    return true;
}
static_assert(picturesAreDistinct());

// Codes 0 and 5 span a whole clock period and so belong to the clock alone.
constexpr bool fullPeriodCodesOnlyInClock() {
    for (const auto& row : Computed.table) {
        for (const Signal signal : FlipFlops) {
            const LevelGlyph code = row[static_cast<std::size_t>(signal)];
            if (code == 0 || code == 5) {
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
