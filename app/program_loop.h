// The program's driver: the title phase, building the main screen, and the
// step loop that walks the counter's 63 steps one key command at a time.
#pragma once

#include <cstdint>
#include <string>

#include "counter_readout.h"
#include "key_command.h"
#include "key_source.h"
#include "text_screen.h"

namespace cascadix {

class ProgramLoop {
public:
    ProgramLoop(TextScreen& screen, KeySource& keys) : screen_(screen), keys_(keys) {}

    // Runs until Esc at the title screen and returns the exit status, 0.
    // A SessionEnded thrown by the key source passes through.
    int run();

    // Waits for one of the five accepted keys; every other key beeps once
    // and is discarded.
    KeyCommand readKeyCommand();

    std::int16_t stepIndex() const { return stepIndex_; }
    std::int16_t tickCount() const { return tickCount_; }
    std::int16_t clockCount() const { return clockCount_; }

private:
    bool titlePhase();  // false when the user chose to exit
    void buildMainScreen();
    void stepLoop();
    void showStep();
    bool applyCommand(KeyCommand command);  // false when the step loop is left
    void countReset();
    std::string waitForKey();

    TextScreen& screen_;
    KeySource& keys_;
    BinaryText binaryText_;
    std::int16_t stepIndex_ = 0;
    std::int16_t tickCount_ = 4;
    std::int16_t clockCount_ = 0;
};

}  // namespace cascadix
