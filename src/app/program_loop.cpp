// The program loop as the two places where it waits for a key: the title
// screen and a step of the main screen.  Its three counters are signed 16-bit
// numbers that pass below zero while a "Backup" is applied, so the clock count
// uses floor division; the count reset brings step and count back in line.
#include "app/program_loop.h"

#include <string>

#include "drawing/circuit_diagram.h"
#include "drawing/counter_readout.h"
#include "drawing/level_indicators.h"
#include "drawing/main_screen.h"
#include "drawing/timing_diagram.h"
#include "drawing/title_screen.h"
#include "texts/texts.h"

namespace cascadix {
namespace {

using main_screen::ClockNumber;

// Step s is shown with tickCount s + 4 while step and count are in line, so
// that floor((tickCount - 1) / 4) counts a pulse at every falling clock edge:
// 0 at step 0, 1 from step 1 (the first falling edge), 16 at steps 61 and 62.
constexpr std::int16_t TicksBeforeStep0 = 4;
// A whole count is 16 pulses: once more than 15 are shown and the tick moves
// past the one of step 62 (62 + 4 + 1), the count starts over.
constexpr std::int16_t TickAfterLastStep = LastStep + TicksBeforeStep0 + 1;
// The count reset shows step 1 with one pulse, back in line: tick 1 + 4.
constexpr std::int16_t TickOfStep1 = 1 + TicksBeforeStep0;
static_assert(TickAfterLastStep == 67 && TickOfStep1 == 5);

// The largest integer not above a / b, for negative a too.
constexpr std::int16_t floorDivide(int a, int b) {
    int q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) {
        --q;
    }
    return static_cast<std::int16_t>(q);
}
static_assert(floorDivide(-1, 4) == -1 && floorDivide(-4, 4) == -1 && floorDivide(-5, 4) == -2);
static_assert(floorDivide(0, 4) == 0 && floorDivide(7, 4) == 1 && floorDivide(66, 4) == 16);

}  // namespace

ProgramLoop::ProgramLoop(TextScreen& screen, Keyboard& keyboard, const RunOptions& options)
    : screen_(screen), keyboard_(keyboard), predicting_(options.predict) {
    screen_.clearScreen();
    // The step table is a compile-time constant, ready before the title phase.
    titlePhase();
    // A step outside the steps is no start step: the title screen waits.
    if (const std::optional<int> start = options.startStep;
        start && *start >= 0 && *start <= LastStep) {
        enterMainScreen();
        for (int step = 0; step < *start; ++step) {
            applyCommand(KeyCommand::Proceed);
        }
    }
}

void ProgramLoop::handleKeys() {
    for (;;) {
        switch (phase_) {
            case Phase::Ended:
                return;
            case Phase::Title: {
                const std::optional<PcKey> key = keyboard_.pollKey();
                if (!key) {
                    return;
                }
                titleKey(*key);
                break;
            }
            case Phase::Main: {
                const std::optional<KeyCommand> command = readKeyCommand();
                if (!command) {
                    return;
                }
                applyCommand(*command);
                break;
            }
        }
    }
}

std::optional<KeyCommand> ProgramLoop::readKeyCommand() {
    for (std::optional<PcKey> key = keyboard_.pollKey(); key; key = keyboard_.pollKey()) {
        if (const std::optional<KeyCommand> command = commandForKey(*key)) {
            return command;
        }
        if (const std::optional<int> guess = guessForKey(*key); guess && predicting_) {
            guess_ = guess;
            return KeyCommand::Proceed;
        }
        screen_.beep();
    }
    return std::nullopt;
}

void ProgramLoop::setPredicting(bool predicting) {
    predicting_ = predicting;
    if (phase_ != Phase::Main) {
        return;
    }
    prediction_ = {};
    if (predicting_) {
        drawPredictionLine(screen_, prediction_);
    } else {
        erasePredictionLine(screen_);
    }
}

void ProgramLoop::titlePhase() {
    screen_.clearScreen();
    drawTitleScreen(screen_);
    phase_ = Phase::Title;
}

// Esc ends the program; any other key, ordinary or extended, is taken
// without a beep and the main phase begins at the first step of a pass.
void ProgramLoop::titleKey(PcKey key) {
    if (key == keys::Esc) {
        screen_.setAttribute(Normal);
        screen_.clearScreen();
        phase_ = Phase::Ended;
        return;
    }
    enterMainScreen();
}

// The main phase begins at the first step of a pass, and predict mode's
// tally afresh.
void ProgramLoop::enterMainScreen() {
    buildMainScreen();
    stepIndex_ = 0;
    prediction_ = {};
    showStep();
    phase_ = Phase::Main;
}

void ProgramLoop::buildMainScreen() {
    screen_.clearScreen();
    drawCircuitDiagram(screen_);
    drawTimingDiagram(screen_);
    drawHelpLine(screen_);
    for (const IndicatorSite site : main_screen::IndicatorSites) {
        drawLevelLabels(screen_, site);
    }
    screen_.setPosition(main_screen::ClockLabel.row, main_screen::ClockLabel.column, false);
    screen_.writeText(text(TextId::ClockLabel));
    clockCount_ = 0;
    tickCount_ = TicksBeforeStep0;
}

void ProgramLoop::showStep() {
    drawStep(screen_, stepIndex_);
    using main_screen::siteOf;
    refreshCounterReadout(screen_, binaryText_, main_screen::ReadoutOrigin, siteOf(Signal::FF1),
                          siteOf(Signal::FF2), siteOf(Signal::FF3), siteOf(Signal::FF4));
    if (predicting_) {
        // The step a guess made is judged by the readout it shows; any other
        // step asks again for the one ahead.
        if (guess_) {
            prediction_.take({*guess_, counterValue(), clockCount_});
            guess_.reset();
        } else {
            prediction_.outcome.reset();
        }
        drawPredictionLine(screen_, prediction_);
    }
    moveRevealCursor(screen_, stepIndex_);
    screen_.setPosition(ClockNumber.row, ClockNumber.column, false);
    screen_.writeNumber(clockCount_);
}

// One command, then the next step shown: "Stop.Count" goes back to the title
// phase; the others move the step and the count.
void ProgramLoop::applyCommand(KeyCommand command) {
    if (command == KeyCommand::StopCount) {
        titlePhase();
        return;
    }
    // Both commands add 1 below, so "Backup" takes 2 here: one step back.
    if (command == KeyCommand::Backup) {
        stepIndex_ = static_cast<std::int16_t>(stepIndex_ - 2);
        tickCount_ = static_cast<std::int16_t>(tickCount_ - 2);
    }
    if (stepIndex_ < 0) {
        stepIndex_ = static_cast<std::int16_t>(LastStep);
    }
    clockCount_ = floorDivide(tickCount_, StepsPerClockPeriod);
    tickCount_ = static_cast<std::int16_t>(tickCount_ + 1);
    if (clockCount_ < 0 || (clockCount_ >= PulsesPerCount && tickCount_ == TickAfterLastStep)) {
        countReset();
    }
    stepIndex_ = static_cast<std::int16_t>(stepIndex_ + 1);
    if (stepIndex_ > LastStep) {
        stepIndex_ = 0;  // the pass ends; the next begins at once, with nothing else
    }
    showStep();
}

void ProgramLoop::countReset() {
    clockCount_ = 1;
    tickCount_ = TickOfStep1;
    // The digits of the count shown go; the next number's own trailing blank
    // would cover them too, but the reset erases them as it starts over.
    screen_.setPosition(ClockNumber.row, ClockNumber.column + 1, false);
    screen_.writeText("  ");
    screen_.beep();
    drawTimingDiagram(screen_);
    stepIndex_ = 0;
}

}  // namespace cascadix
