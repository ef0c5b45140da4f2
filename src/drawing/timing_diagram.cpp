// The timing diagram of rows 1 to 10: five traces laid down in Hidden under
// their labels in Normal, and the reverse-video reveal cursor moved over them.
#include "drawing/timing_diagram.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "counter/counter.h"
#include "drawing/fixed_text.h"
#include "drawing/level_indicators.h"
#include "drawing/main_screen.h"
#include "screen/cp437.h"

namespace cascadix {
namespace {

using main_screen::FirstWaveformColumn;
using main_screen::LastWaveformColumn;
constexpr int DiagramRows = main_screen::TimingLastRow - main_screen::TimingFirstRow + 1;
constexpr std::size_t LineCells = LastWaveformColumn;  // every row is written from column 1 to 73

// One signal's two rows: the top line from column 1; the label from column 1
// of the row below, and the bottom line straight after it.
struct Trace {
    std::string_view top;
    std::size_t topLeadingBlanks;
    std::string_view label;
    std::string_view bottom;
    std::size_t bottomLeadingBlanks;
};

// Every label stands this many blanks from the screen's edge.
constexpr std::size_t LabelIndent = 4;

// Clock, FF1, FF2, FF3, FF4.  One column per step; column 73 (step 62) is blank.
// clang-format off
constexpr Trace Traces[] = {
    {"          ─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ┌─┐ ", 10,  // row 1
     "    Clock", "  └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └─┘ └ ", 2},  // row 2
    {"           ┌───┐   ┌───┐   ┌───┐   ┌───┐   ┌───┐   ┌───┐   ┌───┐   ┌───┐ ", 11,  // row 3
     "    FF1(Q)", "─┘   └───┘   └───┘   └───┘   └───┘   └───┘   └───┘   └───┘   └ ", 0},  // row 4
    {"               ┌───────┐       ┌───────┐       ┌───────┐       ┌───────┐ ", 15,  // row 5
     "    FF2(Q)", "─────┘       └───────┘       └───────┘       └───────┘       └ ", 0},  // row 6
    {"                       ┌───────────────┐               ┌───────────────┐ ", 23,  // row 7
     "    FF3(Q)", "─────────────┘               └───────────────┘               └ ", 0},  // row 8
    {"                                       ┌───────────────────────────────┐ ", 39,  // row 9
     "    FF4(Q)", "─────────────────────────────┘                               └ ", 0},  // row 10
};
// clang-format on

static_assert(std::size(Traces) * 2 == DiagramRows);
static_assert([] {
    for (const Trace& t : Traces) {
        const std::size_t labelCells = cellCount(t.label);
        if (!fixed_text::hasShape(t.top, LineCells, t.topLeadingBlanks, 1) ||
            !fixed_text::hasShape(t.label, labelCells, LabelIndent, 0) ||
            !fixed_text::hasShape(t.bottom, LineCells - labelCells, t.bottomLeadingBlanks, 1)) {
            return false;
        }
    }
    return true;
}());
// The clock's label is one cell shorter, so its bottom line starts in column 10.
static_assert(cellCount(Traces[0].label) == 9);
static_assert([] {
    for (std::size_t i = 1; i < std::size(Traces); ++i) {
        if (cellCount(Traces[i].label) != FirstWaveformColumn - 1) {
            return false;
        }
    }
    return true;
}());

// A trace's two rows as the strings lay them down, columns 1 to 73 (the
// bottom row starts after the label).
struct TraceRows {
    std::array<std::uint8_t, LineCells + 1> top{};  // indexed by column; 0 unused
    std::array<std::uint8_t, LineCells + 1> bottom{};
};

constexpr TraceRows traceRows(const Trace& trace) {
    TraceRows rows;
    rows.top.fill(' ');
    rows.bottom.fill(' ');
    const auto lay = [](std::array<std::uint8_t, LineCells + 1>& row, std::string_view line,
                        std::size_t column) {
        for (std::size_t pos = 0; pos < line.size() && column < row.size(); ++column) {
            row[column] = nextCp437(line, pos);
        }
    };
    lay(rows.top, trace.top, 1);
    lay(rows.bottom, trace.bottom, cellCount(trace.label) + 1);
    return rows;
}

// Each trace draws its signal's levels, step by step, as a picture's column
// draws them; the last step's column is blank.
static_assert([] {
    for (const Signal signal : Signals) {
        const TraceRows rows = traceRows(Traces[static_cast<std::size_t>(signal)]);
        for (int step = 0; step <= LastStep; ++step) {
            const auto column = static_cast<std::size_t>(main_screen::columnOfStep(step));
            const LevelCells cells =
                step < LastStep ? levelCells(levelAt(signal, step)) : LevelCells{' ', ' '};
            if (rows.top[column] != cells.top || rows.bottom[column] != cells.bottom) {
                return false;
            }
        }
    }
    return true;
}());

// Writes the cell's own character back with `attribute`.
void rewriteCell(TextScreen& screen, int row, int column, CellAttribute attribute) {
    screen.setPosition(row, column, false);
    screen.setAttribute(attribute);
    const std::uint8_t code = screen.readCharacter(row, column);
    screen.writeText(std::span<const std::uint8_t>(&code, 1));
}

}  // namespace

std::string_view traceLabel(Signal signal) {
    return Traces[static_cast<std::size_t>(signal)].label.substr(LabelIndent);
}

void drawTimingDiagram(TextScreen& screen) {
    screen.setPosition(main_screen::TimingFirstRow, 1, false);
    screen.setAttribute(Hidden);
    for (const Trace& trace : Traces) {
        screen.writeLine(trace.top);
        screen.setAttribute(Normal);
        screen.writeText(trace.label);
        screen.setAttribute(Hidden);
        screen.writeLine(trace.bottom);
    }
    screen.setAttribute(Normal);
}

void moveRevealCursor(TextScreen& screen, std::int16_t stepIndex) {
    if (stepIndex < 0 || stepIndex > LastStep) {
        stepIndex = 0;
    }
    const int cursorColumn = main_screen::columnOfStep(stepIndex);
    // Step 0 follows step 62 in a new pass: its previous column is the last one.
    const int previousColumn = stepIndex == 0 ? LastWaveformColumn : cursorColumn - 1;
    for (int row = main_screen::TimingFirstRow; row <= main_screen::TimingLastRow; ++row) {
        rewriteCell(screen, row, previousColumn, Normal);
        rewriteCell(screen, row, cursorColumn, Reverse);
    }
    screen.setAttribute(Normal);
}

}  // namespace cascadix
