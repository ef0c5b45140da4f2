// What the program can hand out for worksheets and reports: the title screen
// or the counter screen after any number of steps, as text, HTML or SVG, and
// the whole timing diagram as text or as WaveJSON.  Pure: every function
// returns the document as a string, for the command line and the web page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace cascadix {

enum class ScreenFormat { Text, Svg, Html };
enum class TimingFormat { WaveDrom, Text };

// The format a name stands for ("text", "svg", "html"; "wavedrom", "text").
std::optional<ScreenFormat> screenFormatNamed(std::string_view name);
std::optional<TimingFormat> timingFormatNamed(std::string_view name);

// The title screen as the program first shows it.
TextScreen titleScreen();
// The counter screen after `step` forward steps from the start (0 to
// LastStep), as the real session shows it: one key leaves the title screen,
// then Space `step` times.
TextScreen screenAfterSteps(int step);

// A screen in one of the formats.
std::string encodeScreen(const TextScreen& screen, ScreenFormat format);

// The whole timing diagram, Clock and FF1 to FF4 over the 63 steps.
std::string timingDiagram(TimingFormat format);

}  // namespace cascadix
