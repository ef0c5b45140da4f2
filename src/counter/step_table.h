// The counter's 63 quarter-clock sub-steps: the five signals, the ten waveform
// pictures (LevelGlyph) and the StepTable of picture codes, computed at
// compile time from the ripple rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/cp437.h"
#include "screen/text_screen.h"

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
inline constexpr int LevelGlyphCount = 10;

// One picture as it stands on the screen: the top (high) row over the bottom
// (low) row, three cells each, one column per sub-step.
struct LevelGlyphPicture {
    std::string_view top;
    std::string_view bottom;
};

// The ten pictures, indexed by code.  Levels are this sub-step, the next and
// the one after it.
// clang-format off
inline constexpr std::array<LevelGlyphPicture, LevelGlyphCount> LevelGlyphPictures{{
    {"┐ ┌",    // 0  falling, low, rising
     "└─┘"},
    {" ┌─",    // 1  low, rising, high
     "─┘ "},
    {"┌──",    // 2  rising, high, high
     "┘  "},
    {"──┐",    // 3  high, high, falling
     "  └"},
    {"   ",    // 4  low, low, low
     "───"},
    {"┌─┐",    // 5  rising, high, falling
     "┘ └"},
    {"─┐ ",    // 6  high, falling, low
     " └─"},
    {"┐  ",    // 7  falling, low, low
     "└──"},
    {"  ┌",    // 8  low, low, rising
     "──┘"},
    {"───",    // 9  high, high, high
     "   "},
}};
// clang-format on

// Character codes of a picture: [row 0 top, 1 bottom][column 0 to 2].
using PictureCells = std::array<std::array<std::uint8_t, 3>, 2>;

namespace detail {
constexpr std::array<std::uint8_t, 3> pictureRowCodes(std::string_view utf8) {
    std::array<std::uint8_t, 3> codes{};
    std::size_t pos = 0;
    for (auto& code : codes) {
        code = nextCp437(utf8, pos);
    }
    return codes;
}

constexpr std::array<PictureCells, LevelGlyphCount> buildLevelGlyphCells() {
    std::array<PictureCells, LevelGlyphCount> cells{};
    for (std::size_t code = 0; code < cells.size(); ++code) {
        cells[code] = {pictureRowCodes(LevelGlyphPictures[code].top),
                       pictureRowCodes(LevelGlyphPictures[code].bottom)};
    }
    return cells;
}

constexpr bool picturesAreThreeCellRows() {
    for (const auto& picture : LevelGlyphPictures) {
        for (std::string_view row : {picture.top, picture.bottom}) {
            if (!isCp437Text(row) || cellCount(row) != 3) {
                return false;
            }
        }
    }
    return true;
}
}  // namespace detail

static_assert(detail::picturesAreThreeCellRows(), "every picture row is three code page 437 cells");

inline constexpr std::array<PictureCells, LevelGlyphCount> LevelGlyphCells =
    detail::buildLevelGlyphCells();

// One row per stepIndex 0 to 62, one code per Signal in index order.
using StepRows = std::array<std::array<LevelGlyph, SignalCount>, StepCount>;

extern const StepRows StepTable;

}  // namespace cascadix
