// The counter screen's layout, the one place that says where everything
// goes: the timing diagram's rows and its column for each step, the circuit's
// rows, the waveform pictures' sites, the readout and the clock count, the
// help line and predict mode's line.  The drawings, the program loop, the
// exports and the page's glue all read it.
#pragma once

#include <array>
#include <cstddef>

#include "counter/counter.h"
#include "screen/text_screen.h"

namespace cascadix::main_screen {

// Rows 1 to 10: the timing diagram, two rows a signal, in signal order.
inline constexpr int TimingFirstRow = 1;
inline constexpr int TimingLastRow = TimingFirstRow + 2 * SignalCount - 1;
// One column a step, from column 11 for step 0 to column 73 for step 62.
inline constexpr int FirstWaveformColumn = 11;
constexpr int columnOfStep(int step) {
    return FirstWaveformColumn + step;
}
inline constexpr int LastWaveformColumn = columnOfStep(LastStep);

// Rows 11 to 24: the circuit diagram, around the live values below.
inline constexpr int CircuitFirstRow = TimingLastRow + 1;
inline constexpr int CircuitLastRow = TextScreen::Rows - 1;
// Row 25: the key help.
inline constexpr int HelpLineRow = TextScreen::Rows;

// The top-left cell of each signal's two-row by three-column waveform
// picture; its "1" and "0" labels stand in the column before it.
using IndicatorSite = ScreenPosition;
inline constexpr int IndicatorRows = 2;
inline constexpr int IndicatorColumns = 3;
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

// The readout's three lines from here ("Binary : ", "Hexadec: ", "Decimal: "
// and the value), and the clock count's label and number.
inline constexpr ScreenPosition ReadoutOrigin{12, 2};
inline constexpr int ReadoutLabelCells = 9;
inline constexpr ScreenPosition ClockLabel{15, 2};
inline constexpr ScreenPosition ClockNumber{15, 10};
// The most cells the clock count takes: " 16 ".
inline constexpr int ClockNumberCells = 4;

// Predict mode's line: row 24 from column 12 to the end, blank in the circuit.
inline constexpr ScreenPosition PredictionLine{24, 12};
inline constexpr int PredictionLineCells = TextScreen::Columns - PredictionLine.column + 1;

static_assert(TimingLastRow == 10 && LastWaveformColumn == 73 && CircuitFirstRow == 11);

}  // namespace cascadix::main_screen

namespace cascadix {
using main_screen::IndicatorSite;
}  // namespace cascadix
