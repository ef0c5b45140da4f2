// A second, small model of what the program shows, written from the counter's
// rules and the golden screens alone, so that the end-to-end tests do not take
// their expectations from the code they test.
#pragma once

#include <array>
#include <vector>

#include "screen/pc_key.h"
#include "screen/text_screen.h"

namespace cascadix::testing {

class RuleModel {
  public:
    // The title screen, as at the start.
    RuleModel();

    // One key as the program gets it.  Keys after the end are ignored.
    void press(PcKey key);
    void press(const std::vector<PcKey>& keys);

    // What the program shows, with every beep so far; blank, with the cursor
    // at row 1, column 1, once it has ended.
    TextScreen screen() const;

    bool ended() const { return phase_ == Phase::Ended; }
    bool onMainScreen() const { return phase_ == Phase::Main; }
    int step() const { return step_; }
    int clockCount() const;
    long beeps() const { return beeps_; }

  private:
    enum class Phase { Title, Main, Ended };
    enum class Reveal { Hidden, Shown, Cursor };

    void enterMain();
    void show(int step);
    void countReset();

    Phase phase_ = Phase::Title;
    int step_ = 0;
    int tick_ = 4;  // the tick number: the count shown is (tick - 1) / 4
    long beeps_ = 0;
    // Rows 1 to 10 of the timing diagram, column by column from column 11.
    std::array<Reveal, 63> columns_{};
};

// The screen after `codes` from the start.
TextScreen ruleModelAfter(const std::vector<PcKey>& keys);

}  // namespace cascadix::testing
