// The circuit diagram of rows 11 to 24 (four JK flip-flops in a ripple chain,
// the clock and constant-1 lines, the readout leads) and the key help on row 25.
#include "drawing/circuit_diagram.h"

#include <cstddef>
#include <string_view>

#include "counter/counter.h"
#include "drawing/fixed_text.h"
#include "drawing/main_screen.h"
#include "screen/cp437.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

struct DiagramLine {
    std::string_view text;
    std::size_t cells;
    std::size_t leadingBlanks;
    std::size_t trailingBlanks;
};

constexpr int FirstRow = main_screen::CircuitFirstRow;

// Each line is written from column 1.  The blanks are part of the picture: the
// level indicators, their labels, the readout and the clock count are written
// into the blank cells later.
// clang-format off
constexpr DiagramLine Circuit[] = {
    {"          ┌─────────────────────────────────────────────────────────┐", 69, 10, 0},  // row 11
    {"              ────────────┐                                         │", 69, 14, 0},  // row 12
    {"                          █ LSB         █             █             █ MSB ", 74, 26, 1},  // row 13
    {"                          │             │             │             │  ", 71, 26, 2},  // row 14
    {"                 ┌──────┐ │    ┌──────┐ │    ┌──────┐ │    ┌──────┐ │  ", 71, 17, 2},  // row 15
    {"              ┌──┤J    Q├─█ ┌──┤J    Q├─█ ┌──┤J    Q├─█ ┌──┤J    Q├─█  ", 71, 14, 2},  // row 16
    {"              │  │      │ │ │  │      │ │ │  │      │ │ │  │      │ │  ", 71, 14, 2},  // row 17
    {"             ─┼──O>CLK  │ └─┼──O>CLK  │ └─┼──O>CLK  │ └─┼──O>CLK  │ └─ ", 71, 13, 1},  // row 18
    {"              │  │     _│   │  │     _│   │  │     _│   │  │     _│    ", 71, 14, 4},  // row 19
    {"              █──┤K    Q├   █──┤K    Q├   █──┤K    Q├   █──┤K    Q├    ", 71, 14, 4},  // row 20
    {"              │  └──────┘   │  └──────┘   │  └──────┘   │  └──────┘    ", 71, 14, 4},  // row 21
    {"              │     FF1     │     FF2     │     FF3     │     FF4 ", 66, 14, 1},  // row 22
    {"       1 ┌── ─█─────────────█─────────────█─────────────█─      ", 64, 7, 6},  // row 23
    {"       0 ┘                                                     ", 63, 7, 53},  // row 24
};
// clang-format on
constexpr std::size_t CircuitRows = std::size(Circuit);

static_assert(CircuitRows == 14);
static_assert([] {
    for (const DiagramLine& line : Circuit) {
        if (!fixed_text::hasShape(line.text, line.cells, line.leadingBlanks, line.trailingBlanks)) {
            return false;
        }
    }
    return true;
}());

// Whether the circuit leaves columns `first` to `last` of `row` blank.
constexpr bool blankCells(int row, int first, int last) {
    const std::string_view line = Circuit[static_cast<std::size_t>(row - FirstRow)].text;
    int column = 1;
    for (std::size_t pos = 0; pos < line.size() && column <= last; ++column) {
        if (nextCp437(line, pos) != ' ' && column >= first) {
            return false;
        }
    }
    return true;
}

// The circuit leaves blank every cell the live values are written into: each
// waveform picture with its labels, the readout's three lines, the clock
// count and predict mode's line.
static_assert(CircuitRows == main_screen::CircuitLastRow - main_screen::CircuitFirstRow + 1);
static_assert([] {
    using namespace main_screen;
    for (const IndicatorSite site : IndicatorSites) {
        for (int row = site.row; row < site.row + IndicatorRows; ++row) {
            if (!blankCells(row, site.column - 1, site.column + IndicatorColumns - 1)) {
                return false;
            }
        }
    }
    const int values = ReadoutOrigin.column + ReadoutLabelCells;
    return blankCells(ReadoutOrigin.row, ReadoutOrigin.column, values + FlipFlopCount - 1) &&
           blankCells(ReadoutOrigin.row + 1, ReadoutOrigin.column, values) &&
           blankCells(ReadoutOrigin.row + 2, ReadoutOrigin.column, values + 1) &&
           blankCells(ClockLabel.row, ClockLabel.column,
                      ClockNumber.column + ClockNumberCells - 1) &&
           blankCells(PredictionLine.row, PredictionLine.column, TextScreen::Columns);
}());

// Row 25: the help line of the language shown, 80 cells (texts/texts.h).
constexpr std::string_view EnglishHelpLine =
    EnglishTexts[static_cast<std::size_t>(TextId::HelpLine)].english;
static_assert(fixed_text::hasShape(EnglishHelpLine, 80, 1, 1));
static_assert(EnglishHelpLine.substr(57, 22) == MakerName);   // columns 58 to 79
static_assert(EnglishHelpLine.substr(48, 9) == "Backup   ");  // columns 49 to 57

}  // namespace

void drawCircuitDiagram(TextScreen& screen) {
    screen.setPosition(FirstRow, 1, false);
    screen.setAttribute(Normal);
    // Rows 11 to 23 end with a line end, row 24 without: no scroll.
    for (std::size_t i = 0; i + 1 < CircuitRows; ++i) {
        screen.writeLine(Circuit[i].text);
    }
    screen.writeText(Circuit[CircuitRows - 1].text);
}

void drawHelpLine(TextScreen& screen) {
    screen.setPosition(main_screen::HelpLineRow, 1, false);
    screen.setAttribute(Reverse);
    // Ends in column 80: the write position stands in column 81, nothing scrolls.
    screen.writeText(text(TextId::HelpLine));
    screen.setAttribute(Normal);
}

}  // namespace cascadix
