// The circuit diagram and the help line: where they write, what they leave
// blank for the live values, and that nothing scrolls.
#include "drawing/circuit_diagram.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"
#include "support/screen_dump.h"

namespace cascadix {
namespace {

using screen_dump::attributeRow;
using screen_dump::characterRow;

// A cleared screen with marks on rows 1 and 10 that a scroll would move.
TextScreen markedScreen() {
    TextScreen screen;
    screen.clearScreen();
    screen.setPosition(1, 1, false);
    screen.writeText("row one");
    screen.setPosition(10, 1, false);
    screen.writeText("row ten");
    return screen;
}

TEST(CircuitDiagram, WritesRows11To24InNormalWithoutScrolling) {
    TextScreen screen = markedScreen();
    screen.setAttribute(Reverse);  // the drawing sets Normal itself
    drawCircuitDiagram(screen);

    EXPECT_EQ(characterRow(screen, 1).substr(0, 7), "row one");
    EXPECT_EQ(characterRow(screen, 10).substr(0, 7), "row ten");
    EXPECT_EQ(characterRow(screen, 25), std::string(80, ' '));
    for (int row = 11; row <= 24; ++row) {
        EXPECT_EQ(attributeRow(screen, row), std::string(80, '.')) << "row " << row;
    }
    EXPECT_EQ(screen.position(), (ScreenPosition{24, 64}));
    EXPECT_EQ(screen.attribute(), Normal);
    EXPECT_FALSE(screen.cursorVisible());
}

// Each string is written whole, its blanks included, and nothing beyond it:
// drawn over rows filled with '#', a row keeps '#' exactly right of its string.
TEST(CircuitDiagram, WritesEveryBlankOfItsStringsAndNothingBeyond) {
    TextScreen screen = markedScreen();
    for (int row = 11; row <= 24; ++row) {
        screen.setPosition(row, 1, false);
        screen.writeText(std::string(80, '#'));
    }
    drawCircuitDiagram(screen);
    constexpr std::size_t Lengths[] = {69, 69, 74, 71, 71, 71, 71, 71, 71, 71, 71, 66, 64, 63};
    for (int row = 11; row <= 24; ++row) {
        const std::size_t length = Lengths[row - 11];
        const std::string text = characterRow(screen, row);
        const std::size_t firstKept = text.find('#');
        ASSERT_NE(firstKept, std::string::npos) << "row " << row;
        EXPECT_EQ(cellCount(text.substr(0, firstKept)), length) << "row " << row;
        EXPECT_EQ(text.substr(firstKept), std::string(80 - length, '#')) << "row " << row;
    }
    EXPECT_EQ(screen.readCharacter(24, 8), '0');
    EXPECT_EQ(screen.readCharacter(24, 10), 217);  // ┘
    for (int c = 11; c <= 63; ++c) {
        EXPECT_EQ(screen.readCharacter(24, c), ' ') << "column " << c;
    }
}

// The cells into which the level indicators with their labels, the readout
// and the clock count are written later.
struct LiveArea {
    const char* what;
    int firstRow, lastRow, firstColumn, lastColumn;
};

constexpr LiveArea LiveAreas[] = {
    {"clock indicator and labels", 17, 18, 8, 11},
    {"FF1 indicator and labels", 13, 14, 22, 25},
    {"FF2 indicator and labels", 13, 14, 36, 39},
    {"FF3 indicator and labels", 13, 14, 50, 53},
    {"FF4 indicator and labels", 13, 14, 64, 67},
    {"readout, binary", 12, 12, 1, 14},
    {"readout, hexadecimal", 13, 13, 1, 11},
    {"readout, decimal", 14, 14, 1, 12},
    {"clock count", 15, 15, 1, 13},
};

TEST(CircuitDiagram, LeavesTheLiveValueCellsBlank) {
    TextScreen screen = markedScreen();
    drawCircuitDiagram(screen);
    for (const LiveArea& area : LiveAreas) {
        for (int r = area.firstRow; r <= area.lastRow; ++r) {
            for (int c = area.firstColumn; c <= area.lastColumn; ++c) {
                EXPECT_EQ(screen.readCharacter(r, c), ' ')
                    << area.what << ": row " << r << ", column " << c;
            }
        }
    }
    // The leads meet the readout's digits (columns 11 to 14 of row 12): the
    // MSB lead turns down above column 11, the LSB lead starts at column 15.
    EXPECT_EQ(screen.readCharacter(11, 11), 218);  // ┌
    EXPECT_EQ(screen.readCharacter(12, 15), 196);  // ─
    // The clock line starts two columns right of the clock indicator.
    EXPECT_EQ(screen.readCharacter(18, 14), 196);  // ─
    EXPECT_EQ(screen.readCharacter(18, 13), ' ');
}

TEST(HelpLine, FillsRow25InReverseAndLeavesTheRestInPlace) {
    TextScreen screen = markedScreen();
    drawCircuitDiagram(screen);
    const TextScreen before = screen;
    drawHelpLine(screen);

    EXPECT_EQ(characterRow(screen, 25),
              " ESCape,  Space Bar or -> to Proceed,  BS or <- Backup   Brackenhallowmirefield ");
    EXPECT_EQ(attributeRow(screen, 25), std::string(80, 'R'));
    for (int r = 1; r <= 24; ++r) {
        for (int c = 1; c <= TextScreen::Columns; ++c) {
            ASSERT_EQ(screen.cell(r, c), before.cell(r, c)) << "row " << r << ", column " << c;
        }
    }
    EXPECT_EQ(screen.attribute(), Normal);
    EXPECT_EQ(screen.position(), (ScreenPosition{25, 81}));
    EXPECT_FALSE(screen.cursorVisible());
}

}  // namespace
}  // namespace cascadix
