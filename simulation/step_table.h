// The counter's 63 quarter-clock sub-steps: the five signals, the ten waveform
// pictures (LevelGlyph) and the StepTable of picture codes, computed at
// compile time from the ripple rule.
#pragma once

#include <array>
#include <cstdint>

#include "text_screen.h"

namespace cascadix {

enum class Signal : std::uint8_t { Clock = 0, FF1 = 1, FF2 = 2, FF3 = 3, FF4 = 4 };
inline constexpr int SignalCount = 5;
inline constexpr int StepCount = 63;

// Top-left cell of a signal's 2-row by 3-column waveform picture.
using IndicatorSite = ScreenPosition;

inline constexpr std::array<IndicatorSite, SignalCount> IndicatorSites{{
    {17, 9},   // Clock
    {13, 23},  // FF1
    {13, 37},  // FF2
    {13, 51},  // FF3
    {13, 65},  // FF4
}};

constexpr IndicatorSite siteOf(Signal signal) {
    return IndicatorSites[static_cast<std::size_t>(signal)];
}

// A LevelGlyph code, 0 to 9.
using LevelGlyph = std::uint8_t;

// One row per stepIndex 0 to 62, one code per Signal in index order.
using StepTable = std::array<std::array<LevelGlyph, SignalCount>, StepCount>;

extern const StepTable stepTable;

}  // namespace cascadix
