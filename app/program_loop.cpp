// The program loop.  Its three counters are signed 16-bit numbers that pass
// below zero while a "Backup" is applied, so the clock count uses floor
// division; the count reset brings step and count back in line.
#include "program_loop.h"

#include "circuit_diagram.h"
#include "level_indicators.h"
#include "step_table.h"
#include "timing_diagram.h"
#include "title_screen.h"

namespace cascadix {
namespace {

constexpr ScreenPosition ReadoutOrigin{12, 2};
constexpr ScreenPosition ClockLabel{15, 2};
constexpr ScreenPosition ClockNumber{15, 10};
constexpr std::int16_t LastStep = StepCount - 1;

// The largest integer not above a / b, for negative a too.
constexpr std::int16_t floorDivide(int a, int b) {
    int q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return static_cast<std::int16_t>(q);
}
static_assert(floorDivide(-1, 4) == -1 && floorDivide(-4, 4) == -1 && floorDivide(-5, 4) == -2);
static_assert(floorDivide(0, 4) == 0 && floorDivide(7, 4) == 1 && floorDivide(66, 4) == 16);

}  // namespace

int ProgramLoop::run() {
    screen_.clearScreen();
    // The step table is a compile-time constant, ready before the title phase.
    while (titlePhase()) {
        buildMainScreen();
        stepLoop();
    }
    return 0;
}

std::string ProgramLoop::waitForKey() {
    for (;;) {
        std::string key = screen_.pollKey();
        if (!key.empty()) return key;
        keys_.waitForKeys(screen_);
    }
}

KeyCommand ProgramLoop::readKeyCommand() {
    for (;;) {
        if (auto command = commandForKey(waitForKey())) return *command;
        screen_.beep();
    }
}

bool ProgramLoop::titlePhase() {
    screen_.clearScreen();
    drawTitleScreen(screen_);
    if (waitForKey() == "\x1b") {
        screen_.setAttribute(Normal);
        screen_.clearScreen();
        return false;
    }
    return true;
}

void ProgramLoop::buildMainScreen() {
    screen_.clearScreen();
    drawCircuitDiagram(screen_);
    drawTimingDiagram(screen_);
    drawHelpLine(screen_);
    for (IndicatorSite site : IndicatorSites) drawLevelLabels(screen_, site);
    screen_.setPosition(ClockLabel.row, ClockLabel.column, false);
    screen_.writeText("Clock  :");
    clockCount_ = 0;
    tickCount_ = 4;
}

void ProgramLoop::stepLoop() {
    for (;;) {  // one pass per walk through the steps
        stepIndex_ = 0;
        while (stepIndex_ <= LastStep) {
            showStep();
            if (!applyCommand(readKeyCommand())) return;
        }
    }
}

void ProgramLoop::showStep() {
    drawStep(screen_, stepIndex_);
    refreshCounterReadout(screen_, binaryText_, ReadoutOrigin, siteOf(Signal::FF1),
                          siteOf(Signal::FF2), siteOf(Signal::FF3), siteOf(Signal::FF4));
    moveRevealCursor(screen_, stepIndex_);
    screen_.setPosition(ClockNumber.row, ClockNumber.column, false);
    screen_.writeNumber(clockCount_);
}

bool ProgramLoop::applyCommand(KeyCommand command) {
    if (command == KeyCommand::StopCount) return false;
    if (command == KeyCommand::Backup) {
        stepIndex_ = static_cast<std::int16_t>(stepIndex_ - 2);
        tickCount_ = static_cast<std::int16_t>(tickCount_ - 2);
    }
    if (stepIndex_ < 0) stepIndex_ = LastStep;
    clockCount_ = floorDivide(tickCount_, 4);
    tickCount_ = static_cast<std::int16_t>(tickCount_ + 1);
    if (clockCount_ < 0 || (clockCount_ > 15 && tickCount_ == 67)) countReset();
    stepIndex_ = static_cast<std::int16_t>(stepIndex_ + 1);
    return true;
}

void ProgramLoop::countReset() {
    clockCount_ = 1;
    tickCount_ = 5;
    screen_.setPosition(ClockNumber.row, ClockNumber.column + 1, false);
    screen_.writeText("  ");
    screen_.beep();
    drawTimingDiagram(screen_);
    stepIndex_ = 0;
}

}  // namespace cascadix
