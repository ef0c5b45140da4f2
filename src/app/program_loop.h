// The program's driver: the title phase, building the main screen, and the
// step loop that walks the counter's 63 steps one key command at a time.
// Driven by keys pressed on its keyboard: it never waits itself.
#pragma once

#include <cstdint>
#include <optional>

#include "app/key_command.h"
#include "app/run_options.h"
#include "counter/counter.h"
#include "drawing/counter_readout.h"
#include "drawing/prediction_line.h"
#include "screen/keyboard.h"
#include "screen/pc_key.h"
#include "screen/text_screen.h"

namespace cascadix {

class ProgramLoop {
  public:
    // Where the loop stands while it waits for a key.
    enum class Phase : std::uint8_t { Title, Main, Ended };

    // The program's entry: the screen is cleared and the title phase begins,
    // waiting for a key on `keyboard`.  With a start step among the options
    // the counter screen shows that step instead, as if a key had left the
    // title screen and Space had been pressed that many times (a step
    // outside 0 to LastStep is none).
    ProgramLoop(TextScreen& screen, Keyboard& keyboard, const RunOptions& options = {});

    // Handles every key waiting on the keyboard, in order, and returns once
    // none waits or the program has ended.  This is where the loop would
    // wait for a key: it returns instead, and the front end calls it again
    // when more keys have arrived.
    void handleKeys();

    // True once Esc has been pressed at the title screen: the screen is
    // cleared in Normal and the process ends with status 0.
    bool ended() const { return phase_ == Phase::Ended; }
    Phase phase() const { return phase_; }

    // The command of the next accepted key in the queue; every other key
    // beeps once and is discarded.  Nothing when the queue runs dry first.
    // In predict mode a hexadecimal digit is accepted too: it is "Proceed",
    // with the digit kept as the guess of the value that step shows.
    std::optional<KeyCommand> readKeyCommand();

    // Predict mode on or off; on the counter screen its line is drawn afresh,
    // with a new tally, or blanked.
    void setPredicting(bool predicting);
    bool predicting() const { return predicting_; }
    const Prediction& prediction() const { return prediction_; }

    std::int16_t stepIndex() const { return stepIndex_; }
    std::int16_t tickCount() const { return tickCount_; }
    std::int16_t clockCount() const { return clockCount_; }
    // The counter's value as the readout shows it, 0 to 15.
    int counterValue() const { return binaryText_.value(); }

  private:
    void titlePhase();
    void titleKey(PcKey key);
    void buildMainScreen();
    void showStep();
    void applyCommand(KeyCommand command);
    void countReset();
    void enterMainScreen();

    TextScreen& screen_;
    Keyboard& keyboard_;
    Phase phase_ = Phase::Title;
    BinaryText binaryText_;
    std::int16_t stepIndex_ = 0;
    std::int16_t tickCount_ = 4;
    std::int16_t clockCount_ = 0;
    bool predicting_ = false;
    std::optional<int> guess_;  // of the step being made, until its step is shown
    Prediction prediction_;
};

}  // namespace cascadix
