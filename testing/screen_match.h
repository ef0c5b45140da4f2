// Does the emulated terminal show what a screen model holds?  Every cell's
// glyph and colours (a Hidden cell must show as a blank), the blank terminal
// beyond the 80x25 screen, the cursor and the bells.
#pragma once

#include <string>

#include "emulated_terminal.h"
#include "pty_session.h"
#include "text_screen.h"

namespace cascadix::testing {

// What a display in between may change in what the terminal gets: wine's
// console, for one, shows Normal (7 on 0) in the terminal's own colours,
// sets no cursor shape and passes no bell on.
struct DisplayTraits {
    bool normalInDefaultColours = false;
    bool setsCursorShape = true;
    bool passesBells = true;
};

// The first difference found, or an empty string when the terminal shows the model.
std::string firstDifference(const EmulatedTerminal& terminal, const TextScreen& screen,
                            DisplayTraits traits = {});

// Waits until the session's terminal shows `model`, with as many bells as the
// model has beeped.  Empty when it does; otherwise what still differs.
std::string awaitModel(PtySession& session, const TextScreen& model,
                       Timeout timeout = DefaultTimeout, DisplayTraits traits = {});

// The console driver's key count on row 25 reads `count`.
bool driverShowsCount(const EmulatedTerminal& terminal, int count);

}  // namespace cascadix::testing
