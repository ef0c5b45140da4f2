// The waveform pictures at the indicator sites, and their "1"/"0" labels: how
// a level is drawn in a picture's column, the ten pictures made of those
// columns, and the drawing of a step's five pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "counter/counter.h"
#include "counter/step_table.h"
#include "drawing/main_screen.h"
#include "screen/text_screen.h"

namespace cascadix {

// The two cells, top (high) over bottom (low), that show one level in a
// column of a picture, and of the timing diagram's traces: a line on top for
// high, below for low, a corner in each row for an edge.
struct LevelCells {
    std::uint8_t top;
    std::uint8_t bottom;
};

constexpr LevelCells levelCells(Level level) {
    switch (level) {
        case Level::High:
            return {196, ' '};  // ─ over a blank
        case Level::Low:
            return {' ', 196};  // a blank over ─
        case Level::Rising:
            return {218, 217};  // ┌ over ┘
        case Level::Falling:
            return {191, 192};  // ┐ over └
    }
    return {' ', ' '};
}

// A picture's character codes: [row 0 top, 1 bottom][column 0 to 2].
using PictureCells = std::array<std::array<std::uint8_t, 3>, 2>;

constexpr PictureCells pictureCells(LevelGlyph code) {
    PictureCells cells{};
    for (std::size_t column = 0; column < 3; ++column) {
        const LevelCells pair = levelCells(LevelGlyphLevels[code][column]);
        cells[0][column] = pair.top;
        cells[1][column] = pair.bottom;
    }
    return cells;
}

// The ten pictures, indexed by code.
inline constexpr std::array<PictureCells, LevelGlyphCount> LevelGlyphPictures = [] {
    std::array<PictureCells, LevelGlyphCount> pictures{};
    for (std::size_t code = 0; code < pictures.size(); ++code) {
        pictures[code] = pictureCells(static_cast<LevelGlyph>(code));
    }
    return pictures;
}();

// Writes the six cells of picture `code` at `site`: the first column in
// Reverse, the other two in Normal.  Leaves Normal current.
void drawLevelGlyph(TextScreen& screen, LevelGlyph code, IndicatorSite site);

// The five pictures of one step, Clock first.  Leaves Normal current.
void drawStep(TextScreen& screen, std::int16_t stepIndex);

// "1" beside the picture's top row and "0" beside its bottom row, in the
// current attribute.
void drawLevelLabels(TextScreen& screen, IndicatorSite site);

}  // namespace cascadix
