// The screens come from running the real session in memory with the keys that
// reach them, so an export shows exactly what the program shows; the timing
// diagram's waves come from the counter's levels, and the step table's clock
// counts from the session stepped forward as the screens are.
#include "app/export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/session.h"
#include "counter/counter.h"
#include "display/screen_export.h"
#include "drawing/main_screen.h"
#include "drawing/timing_diagram.h"
#include "texts/texts.h"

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

// --- The value change dump ------------------------------------------------------

// A wire of the dump: the signal, its name and its identifier code.
struct VcdWire {
    Signal signal;
    std::string_view name;
    std::string_view code;
};
constexpr std::array<VcdWire, SignalCount> VcdWires{{
    {Signal::Clock, "clock", "c"},
    {Signal::FF1, "Q1", "q1"},
    {Signal::FF2, "Q2", "q2"},
    {Signal::FF3, "Q3", "q3"},
    {Signal::FF4, "Q4", "q4"},
}};
// The readout, FF4 its most significant bit.
constexpr std::string_view VcdReadoutName = "readout";
constexpr std::string_view VcdReadoutCode = "r";

// The changes at one time, or every value at the first: a wire's level at
// the end of the step, the readout the screen shows in it.
std::string vcdValues(int step, bool all) {
    std::string changes;
    for (const VcdWire& wire : VcdWires) {
        const char level = waveLevel(step, wire.signal);
        if (all || level != waveLevel(step - 1, wire.signal)) {
            changes += level;
            changes += wire.code;
            changes += '\n';
        }
    }
    if (all || valueAt(step) != valueAt(step - 1)) {
        changes += 'b';
        changes += valueTexts(valueAt(step)).binary;
        changes += ' ';
        changes += VcdReadoutCode;
        changes += '\n';
    }
    return changes;
}

// No $date: the same program writes the same dump, whenever it runs.
std::string valueChangeDump() {
    std::string vcd = "$version " + versionText() + " $end\n";
    vcd += "$comment Four-bit ripple up counter, steps 0 to " + std::to_string(LastStep) +
           ". One time unit is one step, a quarter of the clock period. $end\n";
    vcd += "$timescale 1 s $end\n";
    vcd += "$scope module counter $end\n";
    for (const VcdWire& wire : VcdWires) {
        vcd += "$var wire 1 ";
        vcd += wire.code;
        vcd += ' ';
        vcd += wire.name;
        vcd += " $end\n";
    }
    vcd += "$var wire " + std::to_string(FlipFlopCount) + ' ' + std::string(VcdReadoutCode) + ' ' +
           std::string(VcdReadoutName) + " [" + std::to_string(FlipFlopCount - 1) + ":0] $end\n";
    vcd += "$upscope $end\n$enddefinitions $end\n";
    vcd += "#0\n$dumpvars\n" + vcdValues(0, true) + "$end\n";
    for (int step = 1; step < StepCount; ++step) {
        const std::string changes = vcdValues(step, false);
        if (!changes.empty()) {
            vcd += '#' + std::to_string(step) + '\n' + changes;
        }
    }
    // The last step lasts one time unit too.
    vcd += '#' + std::to_string(StepCount) + '\n';
    return vcd;
}

// --- The step table ----------------------------------------------------------------

// The header's eleven columns, in the language shown (texts/texts.h).
constexpr std::size_t TableColumns = 11;
using TableRow = std::array<std::string, TableColumns>;

// A field as RFC 4180 writes it: in double quotes, with each double quote
// doubled, only when it holds a comma, a double quote or a line break.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += c;
        }
    }
    return quoted + '"';
}

template <class Fields>
void appendCsvRow(std::string& csv, const Fields& fields) {
    bool first = true;
    for (const auto& field : fields) {
        csv += first ? "" : ",";
        csv += csvField(field);
        first = false;
    }
    csv += "\r\n";
}

// A step's row: its clock count is the one the session shows at it.
TableRow tableRow(int step, int clockCount) {
    const int value = valueAt(step);
    const ValueTexts& texts = valueTexts(value);
    std::string_view decimal = texts.decimal;
    decimal.remove_suffix(decimal.size() - decimal.find_last_not_of(' ') - 1);
    TableRow row;
    std::size_t column = 0;
    row[column++] = std::to_string(step);
    for (const Signal signal : Signals) {
        row[column++] = levelText(levelAt(signal, step));
    }
    row[column++] = texts.binary;
    row[column++] = texts.hexadecimal;
    row[column++] = decimal;
    row[column++] = std::to_string(clockCount);
    row[column++] = text(isMomentaryValue(value, clockCount) ? TextId::TableYes : TextId::TableNo);
    return row;
}

}  // namespace

std::string_view levelText(Level level) {
    switch (level) {
        case Level::High:
            return text(TextId::LevelHigh);
        case Level::Low:
            return text(TextId::LevelLow);
        case Level::Rising:
            return text(TextId::LevelRising);
        case Level::Falling:
            return text(TextId::LevelFalling);
    }
    return {};
}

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
    if (name == "vcd") {
        return TimingFormat::Vcd;
    }
    return std::nullopt;
}

std::optional<Palette> paletteNamed(std::string_view name) {
    if (name == "dark") {
        return Palette::Dark;
    }
    if (name == "light") {
        return Palette::Light;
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

std::string encodeScreen(const TextScreen& screen, ScreenFormat format, Palette palette) {
    switch (format) {
        case ScreenFormat::Svg:
            return screenSvg(screen, palette);
        case ScreenFormat::Html:
            return screenHtml(screen, palette);
        case ScreenFormat::Text:
            break;
    }
    return screenText(screen);
}

std::string timingDiagram(TimingFormat format) {
    if (format == TimingFormat::WaveDrom) {
        return waveJson();
    }
    if (format == TimingFormat::Vcd) {
        return valueChangeDump();
    }
    // At the last step every column the traces use is uncovered, and the
    // cursor stands on the blank column after them.
    return screenText(screenAfterSteps(LastStep), main_screen::TimingFirstRow,
                      main_screen::TimingLastRow);
}

std::string stepTableCsv() {
    std::string csv;
    csv += text(TextId::TableHeader);
    csv += "\r\n";
    Session session;
    session.receiveKey(keys::Space);  // leaves the title screen: step 0
    for (int step = 0; step < StepCount; ++step) {
        if (step > 0) {
            session.receiveKey(keys::Space);
        }
        appendCsvRow(csv, tableRow(step, session.readout().value().clockCount));
    }
    return csv;
}

}  // namespace cascadix
