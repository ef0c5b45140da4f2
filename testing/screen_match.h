// Does the emulated terminal show what a screen model holds?  Every cell's
// glyph and the colours it shows (a Hidden cell must show as a blank, and a
// blank shows no foreground), the blank terminal beyond the 80x25 screen, the
// cursor and the bells.
#pragma once

#include <string>

#include "emulated_terminal.h"
#include "pty_session.h"
#include "text_screen.h"

namespace cascadix::testing {

// What a comparison leaves out: a terminal inside a multiplexer may not be
// told the cursor's shape.
struct MatchOptions {
    bool cursorShape = true;
};

// The first difference found, or an empty string when the terminal shows the model.
std::string firstDifference(const EmulatedTerminal& terminal, const TextScreen& screen,
                            MatchOptions options = {});

// Waits until the session's terminal shows `model`, with as many bells as the
// model has beeped.  Empty when it does; otherwise what still differs.
std::string awaitModel(PtySession& session, const TextScreen& model,
                       Timeout timeout = DefaultTimeout);

// The console driver's key count on row 25 reads `count`.
bool driverShowsCount(const EmulatedTerminal& terminal, int count);

}  // namespace cascadix::testing
