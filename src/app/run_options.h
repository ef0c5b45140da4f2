// How the program is asked to run, beyond its default: the options that
// change the counter screen's behaviour.  Without any, the program runs
// exactly as it always has.
#pragma once

#include <optional>

namespace cascadix {

struct RunOptions {
    // The counter screen asks for the value the readout will show after the
    // next step; a hexadecimal digit key makes that step and says whether
    // the guess was right, with a running tally.
    bool predict = false;
    // The counter screen is opened at this step (0 to LastStep) as if the
    // user had left the title screen and stepped forward to it.
    std::optional<int> startStep;

    friend bool operator==(const RunOptions&, const RunOptions&) = default;
};

}  // namespace cascadix
