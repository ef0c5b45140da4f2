// The screens come from running the real session in memory with the keys that
// reach them, so an export shows exactly what the program shows; the timing
// diagram's waves come from the step table.
#include "app/export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/session.h"
#include "display/screen_export.h"

namespace cascadix {
namespace {

// The rows of the main screen that hold the timing diagram.
constexpr int TimingFirstRow = 1;
constexpr int TimingLastRow = 10;

// The names WaveDrom shows beside the waves, as the screen labels them.
constexpr std::array<std::string_view, SignalCount> WaveNames{
    "Clock", "FF1(Q)", "FF2(Q)", "FF3(Q)", "FF4(Q)",
};

// A signal's level in one step, as WaveDrom draws it: the level it has at
// the end of the step, so an edge falls at the start of the step's period.
// The first column of the step's picture tells it: a line on top, or a
// rising edge, ends high.
char waveLevel(int step, Signal signal) {
    const LevelGlyph code =
        StepTable[static_cast<std::size_t>(step)][static_cast<std::size_t>(signal)];
    const std::uint8_t top = LevelGlyphCells[code][0][0];
    constexpr std::uint8_t Line = 196;  // ─
    constexpr std::uint8_t Rise = 218;  // ┌
    return top == Line || top == Rise ? '1' : '0';
}

// One signal's wave over the 63 steps; "." repeats the level before it.
std::string wave(Signal signal) {
    std::string levels;
    char previous = 0;
    for (int step = 0; step < StepCount; ++step) {
        const char level = waveLevel(step, signal);
        levels += level == previous ? '.' : level;
        previous = level;
    }
    return levels;
}

std::string waveJson() {
    std::string json = "{\"signal\": [\n";
    for (int i = 0; i < SignalCount; ++i) {
        json += "  {\"name\": \"";
        json += WaveNames[static_cast<std::size_t>(i)];
        json += "\", \"wave\": \"" + wave(static_cast<Signal>(i)) + "\"}";
        json += i + 1 < SignalCount ? ",\n" : "\n";
    }
    json +=
        "],\n"
        " \"head\": {\"text\": \"Four-bit ripple up counter, steps 0 to 62, four to a clock "
        "period\"},\n"
        " \"foot\": {\"tock\": 0}}\n";
    return json;
}

}  // namespace

std::optional<ScreenFormat> screenFormatNamed(std::string_view name) {
    if (name == "text") {
        return ScreenFormat::Text;
    }
    if (name == "svg") {
        return ScreenFormat::Svg;
    }
    if (name == "html") {
        return ScreenFormat::Html;
    }
    return std::nullopt;
}

std::optional<TimingFormat> timingFormatNamed(std::string_view name) {
    if (name == "wavedrom") {
        return TimingFormat::WaveDrom;
    }
    if (name == "text") {
        return TimingFormat::Text;
    }
    return std::nullopt;
}

TextScreen titleScreen() {
    const Session session;
    return session.screen();
}

TextScreen screenAfterSteps(int step) {
    if (step < 0 || step > LastExportStep) {
        throw std::out_of_range("a step from 0 to 62");
    }
    Session session;
    session.receiveKey(keys::Space);  // leaves the title screen: step 0
    for (int i = 0; i < step; ++i) {
        session.receiveKey(keys::Space);
    }
    return session.screen();
}

std::string encodeScreen(const TextScreen& screen, ScreenFormat format) {
    switch (format) {
        case ScreenFormat::Svg:
            return screenSvg(screen);
        case ScreenFormat::Html:
            return screenHtml(screen);
        case ScreenFormat::Text:
            break;
    }
    return screenText(screen);
}

std::string timingDiagram(TimingFormat format) {
    if (format == TimingFormat::WaveDrom) {
        return waveJson();
    }
    // At the last step every column the traces use is uncovered, and the
    // cursor stands on the blank column after them.
    return screenText(screenAfterSteps(LastExportStep), TimingFirstRow, TimingLastRow);
}

}  // namespace cascadix
