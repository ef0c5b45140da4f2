// The StepTable: for each of the 63 steps, which of the ten LevelGlyph
// pictures each signal's indicator shows.  A picture is three levels in a
// row, this step's and the next two; the table is worked out at compile time
// from the counter's waveforms.
#pragma once

#include <array>
#include <cstdint>

#include "counter/counter.h"

namespace cascadix {

// A LevelGlyph code, 0 to 9.
using LevelGlyph = std::uint8_t;
inline constexpr int LevelGlyphCount = 10;

// The levels a picture shows: this step, the next one, the one after it.
using LevelRun = std::array<Level, 3>;

// The ten pictures' levels, indexed by code.
// clang-format off
inline constexpr std::array<LevelRun, LevelGlyphCount> LevelGlyphLevels{{
    {Level::Falling, Level::Low,     Level::Rising},   // 0
    {Level::Low,     Level::Rising,  Level::High},     // 1
    {Level::Rising,  Level::High,    Level::High},     // 2
    {Level::High,    Level::High,    Level::Falling},  // 3
    {Level::Low,     Level::Low,     Level::Low},      // 4
    {Level::Rising,  Level::High,    Level::Falling},  // 5
    {Level::High,    Level::Falling, Level::Low},      // 6
    {Level::Falling, Level::Low,     Level::Low},      // 7
    {Level::Low,     Level::Low,     Level::Rising},   // 8
    {Level::High,    Level::High,    Level::High},     // 9
}};
// clang-format on

// One row per step 0 to 62, one code per Signal in index order.
using StepRows = std::array<std::array<LevelGlyph, SignalCount>, StepCount>;

extern const StepRows StepTable;

// The code of the picture `signal` shows in `step`.
inline LevelGlyph levelGlyphAt(int step, Signal signal) {
    return StepTable[static_cast<std::size_t>(step)][static_cast<std::size_t>(signal)];
}

}  // namespace cascadix
