// What the program can hand out for worksheets and reports: the title screen
// or the counter screen after any number of steps, as text, HTML or SVG (in
// the screen's colours or in ink on paper), the whole timing diagram as
// text, WaveJSON or a value change dump, and every step as a row of a CSV
// table.  Pure: every function returns the document as a string, for the
// command line and the web page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "counter/counter.h"
#include "display/screen_export.h"
#include "screen/text_screen.h"

namespace cascadix {

// A level as the table and the page's spoken sentence name it, in the
// language shown: "high", "low", "rising" or "falling" in English.
std::string_view levelText(Level level);

enum class ScreenFormat { Text, Svg, Html };
enum class TimingFormat { WaveDrom, Text, Vcd };

// The format a name stands for ("text", "svg", "html"; "wavedrom", "text",
// "vcd"), and the palette ("dark", "light").
std::optional<ScreenFormat> screenFormatNamed(std::string_view name);
std::optional<TimingFormat> timingFormatNamed(std::string_view name);
std::optional<Palette> paletteNamed(std::string_view name);

// The title screen as the program first shows it.
TextScreen titleScreen();
// The counter screen after `step` forward steps from the start (0 to
// LastStep), as the real session shows it: one key leaves the title screen,
// then Space `step` times.
TextScreen screenAfterSteps(int step);

// A screen in one of the formats; the palette is that of SVG and HTML.
std::string encodeScreen(const TextScreen& screen, ScreenFormat format,
                         Palette palette = Palette::Dark);

// The whole timing diagram, Clock and FF1 to FF4 over the 63 steps.  As a
// value change dump (IEEE 1364, section 18) one time unit is one step, a
// quarter of the clock period: the clock and Q1 to Q4 as wires at their
// levels at the end of each step, and the readout, momentary values
// included, as a 4-bit vector.
std::string timingDiagram(TimingFormat format);

// Every step, 0 to 62, as a row of a CSV table (RFC 4180: CRLF line ends, a
// header row): the levels of the clock and of Q1 to Q4, the readout in
// binary, hexadecimal and decimal, the clock count, and whether the readout
// is a momentary value, all as the counter screen shows them.
std::string stepTableCsv();

}  // namespace cascadix
