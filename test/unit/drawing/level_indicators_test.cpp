// The waveform pictures and labels drawn into a screen model, compared cell by
// cell, attributes included, with every other cell left as it was.
#include "drawing/level_indicators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.h"

namespace cascadix {
namespace {

using main_screen::siteOf;

struct PlacedCell {
    int row;
    int column;
    Cell cell;
    friend bool operator==(const PlacedCell&, const PlacedCell&) = default;
};

void PrintTo(const PlacedCell& c, std::ostream* os) {
    *os << "(" << c.row << "," << c.column << ") '" << glyphUtf8(c.cell.character) << "' "
        << int{c.cell.attribute.foreground} << "/" << int{c.cell.attribute.background};
}

// Every cell holds '#' in Hidden, so a write of any picture cell shows up.
TextScreen markedScreen() {
    TextScreen screen;
    screen.setAttribute(Hidden);
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        screen.setPosition(row, 1, false);
        screen.writeText(std::string(TextScreen::Columns, '#'));
    }
    screen.setAttribute(Normal);
    return screen;
}

// The cells of `after` that differ from `before`, in row-major order.
std::vector<PlacedCell> changedCells(const TextScreen& before, const TextScreen& after) {
    std::vector<PlacedCell> changed;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            if (!(before.cell(row, column) == after.cell(row, column))) {
                changed.push_back({row, column, after.cell(row, column)});
            }
        }
    }
    return changed;
}

// The ten pictures spelled out, top row over bottom row: a high level is a
// line on top, a low level a line below, an edge a corner in each row.
constexpr std::array<std::array<std::string_view, 2>, 10> ExpectedPictures{{
    {"┐ ┌", "└─┘"},  // 0
    {" ┌─", "─┘ "},  // 1
    {"┌──", "┘  "},  // 2
    {"──┐", "  └"},  // 3
    {"   ", "───"},  // 4
    {"┌─┐", "┘ └"},  // 5
    {"─┐ ", " └─"},  // 6
    {"┐  ", "└──"},  // 7
    {"  ┌", "──┘"},  // 8
    {"───", "   "},  // 9
}};

// The six cells of picture `code` at `site`: first column Reverse, rest Normal.
std::vector<PlacedCell> pictureCells(int code, IndicatorSite site) {
    std::vector<PlacedCell> cells;
    for (int row = 0; row < 2; ++row) {
        const std::string_view text = ExpectedPictures[static_cast<std::size_t>(code)][row];
        std::size_t pos = 0;
        for (int column = 0; column < 3; ++column) {
            const std::uint8_t character = nextCp437(text, pos);
            cells.push_back({site.row + row, site.column + column,
                             Cell{character, column == 0 ? Reverse : Normal}});
        }
    }
    return cells;
}

std::vector<PlacedCell> sortedRowMajor(std::vector<PlacedCell> cells) {
    std::sort(cells.begin(), cells.end(), [](const PlacedCell& a, const PlacedCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return cells;
}

TEST(DrawLevelGlyph, EachCodeWritesItsSixCellsWhateverAttributeWasCurrent) {
    const std::array<CellAttribute, 3> startAttributes{Normal, Hidden, Reverse};
    const IndicatorSite site = siteOf(Signal::FF3);
    for (int code = 0; code < 10; ++code) {
        for (CellAttribute start : startAttributes) {
            SCOPED_TRACE("code " + std::to_string(code) + ", start " +
                         std::to_string(start.foreground) + "/" + std::to_string(start.background));
            const TextScreen before = markedScreen();
            TextScreen screen = before;
            screen.setPosition(1, 1, true);
            screen.setAttribute(start);
            drawLevelGlyph(screen, static_cast<LevelGlyph>(code), site);
            EXPECT_EQ(changedCells(before, screen), pictureCells(code, site));
            EXPECT_EQ(screen.attribute(), Normal);
            EXPECT_FALSE(screen.cursorVisible());
        }
    }
}

TEST(DrawLevelGlyph, Code4OverCode9RewritesAllSixCells) {
    const IndicatorSite site = siteOf(Signal::FF2);
    TextScreen screen = markedScreen();
    drawLevelGlyph(screen, 9, site);
    const TextScreen withCode9 = screen;
    drawLevelGlyph(screen, 4, site);
    // The Reverse blank moves from the bottom row to the top, the line the other way.
    EXPECT_EQ(changedCells(withCode9, screen), pictureCells(4, site));
    EXPECT_EQ(screen.cell(13, 37), (Cell{' ', Reverse}));
    EXPECT_EQ(screen.cell(14, 37), (Cell{196, Reverse}));
}

// Where each picture stands on the circuit: the clock's beside the clock input,
// then FF1 (the least significant bit) at the left to FF4 at the right, one
// blank column before each flip-flop's Q output line.
constexpr std::array<IndicatorSite, SignalCount> ExpectedSites{{
    {17, 9},   // Clock
    {13, 23},  // FF1
    {13, 37},  // FF2
    {13, 51},  // FF3
    {13, 65},  // FF4
}};

TEST(DrawStep, DrawsTheFivePicturesOfTheRow) {
    struct Case {
        std::int16_t step;
        std::array<int, SignalCount> codes;  // Clock, FF1 to FF4
    };
    const std::array<Case, 4> cases{{
        {0, {6, 1, 4, 4, 4}},
        {60, {6, 6, 6, 6, 6}},
        {61, {0, 7, 7, 7, 7}},  // the whole chain falls at once
        {62, {1, 4, 4, 4, 4}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        const TextScreen before = markedScreen();
        TextScreen screen = before;
        screen.setAttribute(Hidden);
        screen.setPosition(1, 1, true);
        drawStep(screen, c.step);

        std::vector<PlacedCell> expected;
        for (int signal = 0; signal < SignalCount; ++signal) {
            const auto index = static_cast<std::size_t>(signal);
            const auto cells = pictureCells(c.codes[index], ExpectedSites[index]);
            expected.insert(expected.end(), cells.begin(), cells.end());
        }
        EXPECT_EQ(changedCells(before, screen), sortedRowMajor(expected));
        EXPECT_EQ(screen.attribute(), Normal);
        EXPECT_FALSE(screen.cursorVisible());
    }
}

TEST(DrawStep, StepOutsideTheTableDrawsNothing) {
    for (std::int16_t step : {std::int16_t{-1}, std::int16_t{63}, std::int16_t{32767}}) {
        const TextScreen before = markedScreen();
        TextScreen screen = before;
        drawStep(screen, step);
        EXPECT_TRUE(changedCells(before, screen).empty()) << "step " << step;
    }
}

TEST(DrawLevelLabels, WritesOneAndZeroBesideTheSiteInTheCurrentAttribute) {
    for (CellAttribute current : {Normal, Reverse}) {
        SCOPED_TRACE(current == Normal ? "Normal current" : "Reverse current");
        const TextScreen before = markedScreen();
        TextScreen screen = before;
        screen.setAttribute(current);
        screen.setPosition(1, 1, true);
        drawLevelLabels(screen, siteOf(Signal::Clock));
        const std::vector<PlacedCell> expected{{17, 8, Cell{'1', current}},
                                               {18, 8, Cell{'0', current}}};
        EXPECT_EQ(changedCells(before, screen), expected);
        EXPECT_EQ(screen.attribute(), current);
        EXPECT_FALSE(screen.cursorVisible());
    }
}

}  // namespace
}  // namespace cascadix
