// Drawing the waveform pictures at the indicator sites: the current step's
// column in Reverse, the two after it in Normal; and the "1"/"0" labels.
#include "drawing/level_indicators.h"

#include <array>
#include <cstddef>
#include <span>

namespace cascadix {

// A step's pictures go from drawStep, which looks up one glyph code per signal, to drawLevelGlyph,
// which copies that code's precomputed cells to the screen. An out-of-range step or code leaves
// the screen and its current attribute untouched.
void drawLevelGlyph(TextScreen& screen, LevelGlyph code, IndicatorSite site) {
    if (code >= LevelGlyphCount) {
        return;
    }
    const PictureCells& cells = LevelGlyphPictures[code];

    screen.setAttribute(Reverse);
    for (std::size_t row = 0; row < 2; ++row) {
        screen.setPosition(site.row + static_cast<int>(row), site.column, false);
        // refreshCounterReadout reads the top cell of this column back and counts 196 as a 1, so
        // moving or recoding it changes the value shown.
        screen.writeText(std::span<const std::uint8_t>(cells[row].data(), 1));
    }
    screen.setAttribute(Normal);
    for (std::size_t row = 0; row < 2; ++row) {
        screen.setPosition(site.row + static_cast<int>(row), site.column + 1, false);
        screen.writeText(std::span<const std::uint8_t>(cells[row].data() + 1, 2));
    }
}

void drawStep(TextScreen& screen, std::int16_t stepIndex) {
    if (stepIndex < 0 || stepIndex >= StepCount) {
        return;
    }
    for (const Signal signal : Signals) {
        drawLevelGlyph(screen, levelGlyphAt(stepIndex, signal), main_screen::siteOf(signal));
    }
}

void drawLevelLabels(TextScreen& screen, IndicatorSite site) {
    // Needs a site at column 2 or beyond: for column 5 the labels stand in 4, the picture in 5 to
    // 7.
    screen.setPosition(site.row, site.column - 1, false);
    screen.writeText("1");
    screen.setPosition(site.row + 1, site.column - 1, false);
    screen.writeText("0");
}

}  // namespace cascadix
