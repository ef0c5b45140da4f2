// The screens come from running the real session in memory with the keys that
// reach them, so an export shows exactly what the program shows; the timing
// diagram's waves come from the counter's levels.
#include "app/export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/session.h"
#include "counter/counter.h"
#include "display/screen_export.h"
#include "drawing/main_screen.h"
#include "drawing/timing_diagram.h"

namespace cascadix {
namespace {

// A signal's level in one step, as WaveDrom draws it: the level it has at
// the end of the step, so an edge falls at the start of the step's period.
char waveLevel(int step, Signal signal) {
    return endsHigh(levelAt(signal, step)) ? '1' : '0';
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
    for (const Signal signal : Signals) {
        json += "  {\"name\": \"";
        json += traceLabel(signal);  // as the screen labels the waves
        json += "\", \"wave\": \"" + wave(signal) + "\"}";
        json += signal != Signals.back() ? ",\n" : "\n";
    }
    json += "],\n \"head\": {\"text\": \"Four-bit ripple up counter, steps 0 to " +
            std::to_string(LastStep) + ", four to a clock period\"},\n";
    json += " \"foot\": {\"tock\": 0}}\n";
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
    if (step < 0 || step > LastStep) {
        throw std::out_of_range("a step from 0 to " + std::to_string(LastStep));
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
    return screenText(screenAfterSteps(LastStep), main_screen::TimingFirstRow,
                      main_screen::TimingLastRow);
}

}  // namespace cascadix
